#pragma once

#include "framework/GenericLazySingleton.h"
#include "logbook/Paths.h"

#include <QMap>
#include <QString>

namespace pb_utilities {
// The share extensions' own edition of the path registry: the program's
// classes and names, computed by the same rules with the extensions' product
// word, without the engine's log folder, and with the logs directly in the
// logs folder. The inline namespace keeps it apart from liblogbook's edition
// in the one process. Reached through
// Utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance(), an
// instance apart from the program's.
inline namespace ExtensionEdition {

// The folders computed from the platform; the scoped folders rest on them.
struct CommonPaths {
    QString userDataDir; // D: the per-user application data folder
    QString globalDir; // G: <all-users root>/<organisation>/<application>
    QString logDir;
    QString downloadDir;

    void init();
};

// One folder per scope.
class PathBundle {
public:
    explicit PathBundle(const CommonPaths& common)
        : m_common(&common)
    {
    }
    void setSubFolder(const QString& name);
    void insert(Paths::EScope scope, const QString& folder) { m_folders[scope] = folder; }
    // The stored folder, or a reference to one shared empty string.
    const QString& get(Paths::EScope scope) const;

private:
    const CommonPaths* m_common;
    QMap<Paths::EScope, QString> m_folders;
};

class PathsPool {
public:
    PathsPool();
    ~PathsPool() = default;
    PathsPool(const PathsPool&) = delete;
    PathsPool& operator=(const PathsPool&) = delete;

    void init();
    void reInit() { init(); }

    const QString& tempDir() const { return m_tempDir; }
    const QString& tempDirWithParams() const { return m_tempDirWithParams; }
    const QString& downloadDir() const { return m_common.downloadDir; }
    const QString& logDir() const { return m_common.logDir; }
    const QString& logPropertyPath() const { return m_logPropertyPath; }
    const QString& exeDir() const { return m_exeDir; }
    const QString& dynamicLibrariesDir() const { return m_dynamicLibrariesDir; }
    const QString& frameworksDir() const { return m_frameworksDir; }
    const QString& qtPluginsDir() const { return m_qtPluginsDir; }
    const QString& defaultSkinPath() const { return m_defaultSkinPath; }
    const QString& skinsPath() const { return m_skinsPath; }
    const QString& monitoringAppPath() const { return m_monitoringAppPath; }
    const QString& moduleInstallAppPath() const { return m_moduleInstallAppPath; }
    const QString& dataDir() const { return m_dataDir; }
    const QString& synthesizerDataDir() const { return m_synthesizerDataDir; }
    const QString& openglSourceDir() const { return m_openglSourceDir; }
    const QString& programFilesFolder() const { return m_programFilesFolder; }
    const QString& extensionsDir(Paths::EScope scope) const { return m_extensions.get(scope); }
    const QString& helpDir(Paths::EScope scope) const { return m_help.get(scope); }

private:
    CommonPaths m_common;
    QString m_dynamicLibrariesDir, m_frameworksDir, m_qtPluginsDir, m_programFilesFolder, m_exeDir, m_tempDir,
        m_tempDirWithParams, m_logPropertyPath;
    PathBundle m_extensions;
    PathBundle m_help;
    QString m_monitoringAppPath, m_moduleInstallAppPath, m_dataDir, m_synthesizerDataDir, m_openglSourceDir,
        m_defaultSkinPath, m_skinsPath;
};

// The extensions' product word: their user-based folders lie under it.
constexpr const char kExtensionsProductWord[] = "Pebble Cord";

} // namespace ExtensionEdition
} // namespace pb_utilities
