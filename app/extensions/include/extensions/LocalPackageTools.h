#pragma once

#include "extensions/PackageTools.h"

// The host's own package tools until the library's are in place: packages
// for the current user are checked and installed here; packages for all
// users, pending all-users packages and the removal of an all-users module
// need administrator rights and are refused with a log line.
//
// A package is a zip archive whose one top folder, named by the module id,
// holds "description.xml" and the library. It is extracted into a hidden
// staging folder inside the user's extensions folder and renamed into place
// last; the earlier copy is moved aside first and put back when the rename
// fails, so a failed installation leaves it as it was.
class LocalPackageTools : public ExtensionPackageTools {
public:
    QString moduleID(const QString& package) override;
    bool moduleOcr(const QString& package) override;
    bool moduleFolderGlobal(const QString& package) override;
    int installModule(const QString& package, bool checkVersion, bool placeGlobally) override;
    QStringList getModulesListForInstallation() override;
    bool checkPlatform(const QString& platform) override;
    bool checkApiVersion(const QString& apiVersion) override;
    bool uninstallModuleGlobal(const QString& id) override;

    // This program's extension interface version.
    static constexpr const char* kApiVersion = "4.2";
};
