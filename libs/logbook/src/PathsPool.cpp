/*
 * Fills and serves the path registry. init() takes one snapshot of the base folders, resolves each
 * rule of the folder table against it, and stores the result by folder or, for scoped rules, by
 * folder and scope. The accessors only return references into that storage and compute nothing.
 */
#include "logbook/PathsPool.h"

#include "FolderTable.h"
#include "PathBundle.h"

namespace pb_utilities {

// Emits the holder's static members into this library, matching the extern declaration in the
// header.
template class GenericLazySingleton<PathsPool>;

struct PathsPool::Data {
    // Indexed by EFolder. The slots of the two scoped folders stay empty, because their values go
    // into the bundles below.
    QString folders[Folders::EFolder_Count];
    PathBundle extensions;
    PathBundle help;
};

PathsPool::PathsPool()
    : m_d(new Data)
{
    init();
}

PathsPool::~PathsPool()
{
    delete m_d;
}

void PathsPool::init()
{
    // Computed once before the loop, so that all rules of one run share the same bases; the call
    // also creates the private temporary folder.
    const Folders::Bases bases = Folders::computeBases();
    for (const Folders::Rule* rule = Folders::rulesBegin(); rule != Folders::rulesEnd(); ++rule) {
        const QString value = Folders::resolve(*rule, bases);
        if (rule->scope == Folders::kUnscoped) {
            // Assign in place: references handed out earlier see the new value.
            m_d->folders[rule->folder] = value;
        } else {
            // A scoped rule for anything but the extensions folder lands in help, so a third
            // scoped folder needs its own bundle and branch. The rule for EFolder_HelpDir with
            // EScope_User, for example, sets entry 1 of help.
            PathBundle& bundle = rule->folder == Folders::EFolder_ExtensionsDir ? m_d->extensions : m_d->help;
            bundle.insert(static_cast<Paths::EScope>(rule->scope), value);
        }
    }
}

void PathsPool::reInit()
{
    init();
}

// The table rule and the accessor must name the same EFolder value, as that index is their only
// link.
#define QP_PATHS_ACCESSOR(accessor, folder)                                                                  \
    const QString& PathsPool::accessor() const                                                               \
    {                                                                                                        \
        return m_d->folders[Folders::folder];                                                                \
    }

QP_PATHS_ACCESSOR(tempDir, EFolder_TempDir)
QP_PATHS_ACCESSOR(tempDirWithParams, EFolder_TempDirWithParams)
QP_PATHS_ACCESSOR(downloadDir, EFolder_DownloadDir)
QP_PATHS_ACCESSOR(logDir, EFolder_LogDir)
QP_PATHS_ACCESSOR(scanningEngineDir, EFolder_ScanningEngineDir)
QP_PATHS_ACCESSOR(logPropertyPath, EFolder_LogPropertyPath)
QP_PATHS_ACCESSOR(exeDir, EFolder_ExeDir)
QP_PATHS_ACCESSOR(dynamicLibrariesDir, EFolder_DynamicLibrariesDir)
QP_PATHS_ACCESSOR(frameworksDir, EFolder_FrameworksDir)
QP_PATHS_ACCESSOR(qtPluginsDir, EFolder_QtPluginsDir)
QP_PATHS_ACCESSOR(defaultSkinPath, EFolder_DefaultSkinPath)
QP_PATHS_ACCESSOR(skinsPath, EFolder_SkinsPath)
QP_PATHS_ACCESSOR(monitoringAppPath, EFolder_MonitoringAppPath)
QP_PATHS_ACCESSOR(moduleInstallAppPath, EFolder_ModuleInstallAppPath)
QP_PATHS_ACCESSOR(dataDir, EFolder_DataDir)
QP_PATHS_ACCESSOR(synthesizerDataDir, EFolder_SynthesizerDataDir)
QP_PATHS_ACCESSOR(openglSourceDir, EFolder_OpenglSourceDir)
QP_PATHS_ACCESSOR(programFilesFolder, EFolder_ProgramFilesFolder)
QP_PATHS_ACCESSOR(firmwareDir, EFolder_FirmwareDir)
QP_PATHS_ACCESSOR(packagedExtensionsDir, EFolder_PackagedExtensionsDir)

#undef QP_PATHS_ACCESSOR

const QString& PathsPool::extensionsDir(Paths::EScope scope) const
{
    return m_d->extensions.get(scope);
}

const QString& PathsPool::helpDir(Paths::EScope scope) const
{
    return m_d->help.get(scope);
}

} // namespace pb_utilities
