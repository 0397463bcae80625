#pragma once

#include "extensions/PackageTools.h"

#include <memory>

namespace platform::elevation {
class ElevatedCommands;
}

// The host's package tools: the library's ModuleTools (its checks, its
// installation for the user and, through the administrator helper, for all
// users, its pending all-users packages), and the removal of a module
// installed for all users through the administrator helper.
class ModuleToolsPackageTools : public ExtensionPackageTools {
public:
    // The commands that run the administrator helper; null: pkexec and the
    // helper installed beside the program.
    explicit ModuleToolsPackageTools(
        std::shared_ptr<platform::elevation::ElevatedCommands> commands = nullptr);
    ~ModuleToolsPackageTools() override;

    QString moduleID(const QString& package) override;
    bool moduleOcr(const QString& package) override;
    bool moduleFolderGlobal(const QString& package) override;
    int installModule(const QString& package, bool checkVersion, bool placeGlobally) override;
    QStringList getModulesListForInstallation() override;
    bool checkPlatform(const QString& platform) override;
    bool checkApiVersion(const QString& apiVersion) override;
    // False, with a log line, when the user cancelled the password dialog,
    // the right was refused or the helper failed; the module then stays.
    bool uninstallModuleGlobal(const QString& id) override;

private:
    std::shared_ptr<platform::elevation::ElevatedCommands> m_commands;
};
