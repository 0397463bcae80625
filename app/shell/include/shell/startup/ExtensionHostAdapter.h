#pragma once

#include "shell/startup/StartupParts.h"

#include <QMetaObject>

#include <memory>
#include <vector>

class ExtensionPackageTools;
class PluginManager;
class PluginMetaInfo;

namespace shell {

// The shell's extension host over the extension manager: the main window's
// menus, messages and package installation, the window registry's state
// while the manager dialog or an extension's preferences are open, and the
// start-up's discovery.
class PluginManagerHost : public ExtensionHost {
public:
    explicit PluginManagerHost(std::shared_ptr<ExtensionPackageTools> packageTools);
    ~PluginManagerHost() override;

    void setMainWindow(QWidget* mainWindow) override;
    void parseModules() override;
    void unloadAll() override;
    QList<updater::InstalledModule> failedModules() const override;
    QList<updater::InstalledModule> installedModules() const override;
    void setUiListener(ExtensionUiListener* listener) override;
    void announceEnabledExtensions() override;
    void execute(const QString& id, const QImage& image) override;
    QString extensionTitle(const QString& id) const override;
    // Only an absolute path of an existing ".xpak" file reaches the manager.
    bool installXpak(const QString& path, QString& moduleId) override;
    bool isOcrPackage(const QString& path) const override;
    void ocrEngineIsLoaded(const QString& ocrPath) override;
    PluginManager* pluginManager() override { return m_manager.get(); }
    void setWindowManager(WindowManager* windows) override;

    static ExtensionUiInfo uiInfo(const PluginMetaInfo& metaInfo);

private:
    std::shared_ptr<ExtensionPackageTools> m_tools;
    std::unique_ptr<PluginManager> m_manager;
    std::vector<QMetaObject::Connection> m_listenerConnections;
};

// The packages handed to the program before the host exists are installed
// by the extension host's start-up step; a package that reaches the running
// program is installed by the main window (through the controller's
// message handling), so nothing is left to do for it here.
class ExtensionPackageService : public PackageService {
public:
    explicit ExtensionPackageService(std::shared_ptr<ExtensionPackageTools> packageTools);
    void installXpaksDuringSplashScreen(const QString& path) override;
    void packageReceived(const QString& path) override;

private:
    std::shared_ptr<ExtensionPackageTools> m_tools;
};

// The program's package tools, shared by the host and the start-up step.
struct ExtensionHostParts {
    std::unique_ptr<PackageService> packages;
    std::function<std::unique_ptr<ExtensionHost>()> makeHost;
};
ExtensionHostParts extensionHostParts();

} // namespace shell
