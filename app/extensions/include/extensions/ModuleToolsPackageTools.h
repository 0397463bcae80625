#pragma once

#include "extensions/PackageTools.h"

// The host's package tools: the library's ModuleTools (its checks, its
// installation for the user and, through the administrator helper, for all
// users, its pending all-users packages).
class ModuleToolsPackageTools : public ExtensionPackageTools {
public:
    QString moduleID(const QString& package) override;
    bool moduleOcr(const QString& package) override;
    bool moduleFolderGlobal(const QString& package) override;
    int installModule(const QString& package, bool checkVersion, bool placeGlobally) override;
    QStringList getModulesListForInstallation() override;
    bool checkPlatform(const QString& platform) override;
    bool checkApiVersion(const QString& apiVersion) override;
    // The administrator helper has no step that removes a module: refused,
    // with a log line, and the module stays installed.
    bool uninstallModuleGlobal(const QString& id) override;
};
