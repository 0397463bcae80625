#pragma once

#include "veneer/VeneerExport.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::elevation {
class ElevatedCommands;
}

// The extension package tools: read single values out of an extension
// package (".xpak", a zip archive holding one top folder named by the module
// id) or an installed module's description, test platform, interface
// version and version order, and install a package for the current user or,
// through the administrator helper, for all users. Static operations only;
// failures are reported by the results and logged on "Ui.Demo.ModuleTools",
// nothing is thrown. Safe to call from several threads: each call reads into
// a temporary folder of its own, and the elevated step runs one at a time.
class VENEER_EXPORT ModuleTools {
public:
    // Codes of installModule (the first four also of doSomeChecks).
    enum EResult {
        EResult_Installed = 0,
        EResult_WrongPlatform = 1,
        EResult_WrongApiVersion = 2,
        EResult_NotNewer = 3,
        EResult_ElevationFailed = 4,
        EResult_ExtractionFailed = 5,
        // The package's signature is missing or does not match the key of
        // the machine settings.
        EResult_SignatureRefused = 6,
    };

    ModuleTools() = default;
    ~ModuleTools() = default;

    // Tests and decisions.
    static QString getPlatform();
    static QString getAPIVersion();
    static bool checkPlatform(const QString& platform);
    static bool isCorrectPlatform(const QString& platform);
    // Compatible when the first numbers agree and the program's second is
    // not below the module's (4.0 to 4.2 load; 4.9 does too, read as 4 0).
    static bool checkApiVersion(const QString& version);
    // Whether `candidate` is newer than `reference`: the dotted numbers are
    // compared from the left, the first that differs decides.
    static bool compareModuleVersion(const QString& candidate, const QString& reference);
    static bool compareXpakAndModuleVersion(const QString& package);
    // 0 passed, 1 wrong platform, 2 wrong interface version, 3 not newer.
    static int doSomeChecks(const QString& package, bool checkVersion);
    static int installModule(const QString& package, bool checkVersion, bool placeGlobally);

    // Signed packages: a detached signature (SHA-256, the raw bytes) lies
    // beside the package as signaturePathOf(package). With a public key (PEM)
    // in the machine setting "packagePublicKey" a package is accepted only
    // when its signature verifies; without one every package is.
    static QString signaturePathOf(const QString& package);
    static bool checkPackageSignature(const QString& package);

    // Values read out of a package.
    static QString moduleID(const QString& package);
    static QString moduleVersionFromXpak(const QString& package);
    static QString modulePlatformFromXpak(const QString& package);
    static QString moduleApiVersionFromXpak(const QString& package);
    static QString moduleDLLName(const QString& package);
    static bool moduleOcr(const QString& package);
    static bool moduleFolderGlobal(const QString& package);

    // Installed modules, by id.
    static QString moduleVersion(const QString& id);
    static bool moduleExistsLocal(const QString& id);
    static bool moduleExistsGlobal(const QString& id);
    static QString modulePath(const QString& id);
    static bool uninstallModuleLocal(const QString& id);

    // Description-file readers: true when the value was found; the
    // out-parameter is left as it was otherwise.
    static bool getModuleIdFromXml(const QString& file, QString& id);
    static bool getModuleVersionFromXml(const QString& file, QString& version);
    static bool getModuleApiVersionFromXml(const QString& file, QString& apiVersion);
    static bool getModulePlatformFromXml(const QString& file, QString& platform);
    static bool getDLLNameFromXml(const QString& file, QString& dllName);
    static bool getGlobalFolderFromXml(const QString& file, bool& global);
    static bool getOcrFromXml(const QString& file);
    // The same readers on an entry extracted into the temporary folder.
    static bool getModuleIdFromXmlInTmp(const QString& entry, QString& id);
    static bool getModuleGlobalFolderFromXml(const QString& entry);
    static bool getModuleOcrFromXml(const QString& entry);

    static bool removeFolder(const QString& folder);
    static QString removeSpaces(const QString& text);

    // Installation.
    static int installGlobalModule(const QString& package);
    static int installLocalModule(const QString& package);
    static int placeModuleToGlobalFolder(const QString& package);
    static bool startElevatedProcessInstallXpak(const QString& source, const QString& destinationName,
        const QString& ocrId, const QString& ocrVersion);
    static bool startElevatedProcessInstallMainApp(const QString& source);
    // The pending packages of the all-users extensions folder that are not
    // installed yet, or newer than (or of a newer interface than) what is.
    static QStringList getModulesListForInstallation();

    // Puts a prepared folder or file in its place in the all-users folders
    // through the administrator helper, then records the active OCR module
    // and version and the active skin (setting and link) when given. Each
    // step waits for the helper; the first that fails or is cancelled ends
    // the call with false. The icon arguments are accepted and not used.
    static bool startElevatedInstallProcess(const QString& source, const QString& destination,
        const QString& ocrId, const QString& ocrVersion, const QString& skinId, const QString& iconSource,
        const QString& iconDestination);

    // The commands the elevated step runs: pkexec and the installed helper
    // unless set (tests run the helper directly); null goes back to those.
    static void setElevatedCommands(std::shared_ptr<platform::elevation::ElevatedCommands> commands);
};
