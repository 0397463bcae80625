#pragma once

#include "logbook/GenericLazySingleton.h"
#include "logbook/LogbookExport.h"
#include "logbook/Paths.h"

#include <QString>

namespace pb_utilities {

// Every folder and fixed path of the system, computed once from the
// application's organisation and application names, the platform's folders
// and the current folder. One registry per process:
// GenericLazySingleton<PathsPool>::instance(). Accessors return references
// into the registry that stay valid for its life and show the new values
// after reInit(). Apart from the user's private temporary folder, the
// registry creates no folders: whoever writes into a folder creates it.
//
// Accessors read without a lock; init() and reInit() must not run while
// another thread reads (the program re-initialises once during start-up,
// before it starts other threads).
class LOGBOOK_EXPORT PathsPool {
public:
    PathsPool();
    ~PathsPool();
    PathsPool(const PathsPool&) = delete;
    PathsPool& operator=(const PathsPool&) = delete;

    void init();
    void reInit();

    // The user's private temporary folder, ending in a separator.
    const QString& tempDir() const;
    const QString& tempDirWithParams() const;
    const QString& downloadDir() const;
    // The application's log folder (the extensions' log files lie there too).
    const QString& logDir() const;
    const QString& scanningEngineDir() const;
    // The built-in log-property file (a Qt resource of libveneer).
    const QString& logPropertyPath() const;
    const QString& exeDir() const;
    const QString& dynamicLibrariesDir() const;
    const QString& frameworksDir() const;
    const QString& qtPluginsDir() const;
    const QString& defaultSkinPath() const;
    const QString& skinsPath() const;
    const QString& monitoringAppPath() const;
    const QString& moduleInstallAppPath() const;
    const QString& dataDir() const;
    const QString& synthesizerDataDir() const;
    const QString& openglSourceDir() const;
    const QString& programFilesFolder() const;
    // The installed firmware images of the scanner and their digests, in the
    // program's data folder (read-only for the user).
    const QString& firmwareDir() const;
    // The extensions installed with the program (read-only, below the
    // installation's prefix); those of the users' folders come first.
    const QString& packagedExtensionsDir() const;

    // The folder of a scope; for a value other than EScope_Global and
    // EScope_User a reference to one shared empty string.
    const QString& extensionsDir(Paths::EScope scope) const;
    const QString& helpDir(Paths::EScope scope) const;

private:
    struct Data;
    Data* m_d;
};

// The registry's holder lives in liblogbook alone, so the program, libveneer
// and every other binary that links liblogbook share one registry.
extern template class LOGBOOK_EXPORT GenericLazySingleton<PathsPool>;

} // namespace pb_utilities
