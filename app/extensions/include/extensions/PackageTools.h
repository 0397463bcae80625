#pragma once

#include <QString>
#include <QStringList>

// What the extension host needs of the extension package tools: reading a
// package, the compatibility checks and the installation steps. The program
// hands the manager its implementation; tests hand it a double.
class ExtensionPackageTools {
public:
    // installModule's results; only 0 means installed.
    enum EResult {
        Installed = 0,
        WrongPlatform = 1,
        WrongApiVersion = 2,
        NotNewer = 3,
        ElevationFailed = 4,
        ExtractionFailed = 5,
    };

    virtual ~ExtensionPackageTools() = default;

    // The id in the package's description, or the package file's base name.
    virtual QString moduleID(const QString& package) = 0;
    virtual bool moduleOcr(const QString& package) = 0;
    // Whether the package's description asks to be installed for all users.
    virtual bool moduleFolderGlobal(const QString& package) = 0;
    // Checks the package and puts its module in place, for the user or for
    // all users as its description asks. The new copy is extracted aside and
    // swapped in last, so a failure leaves an earlier copy as it was.
    virtual int installModule(const QString& package, bool checkVersion, bool placeGlobally) = 0;
    // Pending packages of the all-users folder that still need installing.
    virtual QStringList getModulesListForInstallation() = 0;
    virtual bool checkPlatform(const QString& platform) = 0;
    virtual bool checkApiVersion(const QString& apiVersion) = 0;
    // Removes the all-users module folder of that id with administrator
    // rights; false when that failed or was refused.
    virtual bool uninstallModuleGlobal(const QString& id) = 0;
};
