#pragma once

#include <QString>

namespace pb_utilities {
namespace Folders {

// Every folder and fixed path that the registry hands out.
enum EFolder {
    EFolder_TempDir,
    EFolder_TempDirWithParams,
    EFolder_DownloadDir,
    EFolder_LogDir,
    EFolder_ScanningEngineDir,
    EFolder_LogPropertyPath,
    EFolder_ExeDir,
    EFolder_DynamicLibrariesDir,
    EFolder_FrameworksDir,
    EFolder_QtPluginsDir,
    EFolder_DefaultSkinPath,
    EFolder_SkinsPath,
    EFolder_MonitoringAppPath,
    EFolder_ModuleInstallAppPath,
    EFolder_DataDir,
    EFolder_SynthesizerDataDir,
    EFolder_OpenglSourceDir,
    EFolder_ProgramFilesFolder,
    EFolder_FirmwareDir,
    EFolder_PackagedExtensionsDir,
    EFolder_ExtensionsDir, // per scope
    EFolder_HelpDir, // per scope
    EFolder_Count
};

// The platform folders a registry folder is rooted in (see FolderTable.cpp).
enum EBase {
    EBase_Literal, // the relative part as it stands (a literal, or empty)
    EBase_UserData, // D: the application's per-user data folder
    EBase_UserProduct, // U: D named after the product word, ending in "/"
    EBase_AllUsers, // G: <all-users root>/<organisation>/<application>
    EBase_AllUsersProduct, // <all-users root>/<product word>
    EBase_PrivateTemp, // the user's private temporary folder, ending in "/"
    EBase_Install, // C: the executable's folder, bin/ of the install prefix
};

constexpr int kUnscoped = -1;

struct Rule {
    EFolder folder;
    int scope; // a Paths::EScope, or kUnscoped
    EBase base;
    const char* relative;
};

const Rule* rulesBegin();
const Rule* rulesEnd();

// The base folders of this run, computed once per registry initialisation.
struct Bases {
    QString userData;
    QString userProduct;
    QString allUsers;
    QString allUsersProduct;
    QString privateTemp;
    QString install;
};

// Reads the platform: organisation and application names, the XDG folders,
// the all-users root and the current folder. Creates the private temporary
// folder (the only folder the registry creates).
Bases computeBases();

QString resolve(const Rule& rule, const Bases& bases);

} // namespace Folders
} // namespace pb_utilities
