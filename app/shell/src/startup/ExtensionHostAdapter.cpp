/*
 * Puts the extension manager and the package tools behind the interfaces through which the rest of
 * the shell reaches extensions. Most calls go straight to one PluginManager that the host owns;
 * the work done here is checking package paths, turning manager signals into listener calls and
 * joining the manager to the window registry. A path has to pass classifyPackagePath() before it
 * reaches the installers. extensionHostParts() ties it together: the package service, which runs
 * before a host exists, and the hosts made later share one tools object.
 */
#include "shell/startup/ExtensionHostAdapter.h"

#include "shell/instance/InstanceMessage.h"
#include "shell/updater/InstalledComponents.h"
#include "shell/windows/WindowManager.h"

#include "extensions/ModuleToolsPackageTools.h"
#include "extensions/PluginManager.h"
#include "extensions/PluginMetaInfo.h"
#include "veneer/Logger.h"
#include "veneer/QLogger.h"

#include <QWidget>

namespace shell {

namespace {

log4cplus::Logger& logger()
{
    // Created on the first call, so no logger is asked for while static objects are still being
    // set up.
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.ExtensionsManager");
    return instance;
}

// A package path from a message, a drop or the command line: only what the
// user handed over as a package file.
bool isPackageFile(const QString& path)
{
    const InstanceRequest request = classifyPackagePath(path);
    if (request.kind != InstanceRequest::EKind_ExtensionPackage) {
        QLOG_WARN(logger()) << "Refused extension package" << path << ":" << request.reason;
        return false;
    }
    return true;
}

} // namespace

// The manager is built from m_tools because the parameter has already been moved from. This needs
// m_tools to be declared before m_manager in the class.
PluginManagerHost::PluginManagerHost(std::shared_ptr<ExtensionPackageTools> packageTools)
    : m_tools(std::move(packageTools))
    , m_manager(std::make_unique<PluginManager>(m_tools))
{
}

PluginManagerHost::~PluginManagerHost()
{
    // Runs before the members are destroyed, so nothing the manager emits while it goes down
    // reaches a listener that may already be gone.
    for (const QMetaObject::Connection& connection : m_listenerConnections)
        QObject::disconnect(connection);
}

// The listener gets this plain record, not the manager's own PluginMetaInfo pointer.
ExtensionUiInfo PluginManagerHost::uiInfo(const PluginMetaInfo& metaInfo)
{
    ExtensionUiInfo info;
    info.id = metaInfo.getId();
    info.title = metaInfo.getTitle();
    info.iconPath = metaInfo.getIconPath();
    info.type = metaInfo.getType();
    info.uiDisableFlags = static_cast<unsigned>(metaInfo.getUiDisableFlags());
    return info;
}

void PluginManagerHost::setMainWindow(QWidget* mainWindow)
{
    m_manager->setMainWindow(mainWindow);
}

void PluginManagerHost::parseModules()
{
    m_manager->parseModules();
}

void PluginManagerHost::unloadAll()
{
    m_manager->unloadAll();
}

QList<updater::InstalledModule> PluginManagerHost::failedModules() const
{
    // The shell:: prefix is needed: inside this class the plain name finds the member
    // installedModules() and hides the free function that converts the list.
    return shell::installedModules(m_manager->getFailedModules());
}

QList<updater::InstalledModule> PluginManagerHost::installedModules() const
{
    return shell::installedModules(m_manager->getInstalledModules());
}

// Replaces the current listener; a null one just detaches it. The old connections go first,
// otherwise a second call would have each signal delivered twice. The lambdas keep a bare pointer,
// so a listener has to be detached here before it is destroyed, unless the host goes first.
void PluginManagerHost::setUiListener(ExtensionUiListener* listener)
{
    for (const QMetaObject::Connection& connection : m_listenerConnections)
        QObject::disconnect(connection);
    m_listenerConnections.clear();
    if (!listener)
        return;
    PluginManager* manager = m_manager.get();
    m_listenerConnections.push_back(QObject::connect(manager, &PluginManager::signalEnableExtensionInUi,
        manager, [listener](PluginMetaInfo* info) { listener->enableExtensionInUi(uiInfo(*info)); }));
    m_listenerConnections.push_back(QObject::connect(manager, &PluginManager::signalDisableExtensionInUi,
        manager, [listener](PluginMetaInfo* info) { listener->disableExtensionInUi(uiInfo(*info)); }));
    m_listenerConnections.push_back(QObject::connect(manager, &PluginManager::signalShowMsg, manager,
        [listener](const QString& message, bool link) { listener->showExtensionMessage(message, link); }));
}

void PluginManagerHost::announceEnabledExtensions()
{
    m_manager->announceEnabledExtensions();
}

void PluginManagerHost::execute(const QString& id, const QImage& image)
{
    m_manager->execute(id, image);
}

QString PluginManagerHost::extensionTitle(const QString& id) const
{
    return m_manager->getExtensionTitle(id);
}

bool PluginManagerHost::installXpak(const QString& path, QString& moduleId)
{
    if (!isPackageFile(path))
        return false;
    // The manager gets the path as the classification returned it, not the text that was passed
    // in.
    return m_manager->installXpak(classifyPackagePath(path).path, moduleId);
}

bool PluginManagerHost::isOcrPackage(const QString& path) const
{
    return isPackageFile(path) && m_tools->moduleOcr(path);
}

void PluginManagerHost::ocrEngineIsLoaded(const QString& ocrPath)
{
    m_manager->ocrEngineIsLoaded(ocrPath);
}

void PluginManagerHost::setWindowManager(WindowManager* windows)
{
    // Null leaves an earlier registration in place. The closures set below hold bare pointers to
    // the manager and the window manager and do not keep either alive.
    if (!windows)
        return;
    PluginManager* manager = m_manager.get();
    windows->setPluginManager(manager, [manager] { manager->showPluginManagerUi(); });
    PluginManager::WindowRegistry registry;
    registry.addWindow
        = [windows](QWidget* window, const QString& name) { windows->addWindow(window, name); };
    registry.removeWindow = [windows](QWidget* window) { windows->removeWindow(window); };
    registry.show = [windows](QWidget* window) { windows->show(window); };
    manager->setWindowRegistry(std::move(registry));
}

ExtensionPackageService::ExtensionPackageService(std::shared_ptr<ExtensionPackageTools> packageTools)
    : m_tools(std::move(packageTools))
{
}

void ExtensionPackageService::installXpaksDuringSplashScreen(const QString& path)
{
    // An empty path means no package was named and skips the check, which would log a refusal. A
    // refused path is passed on as an empty one, so the manager's start-up step runs in each case.
    const bool given = !path.isEmpty() && isPackageFile(path);
    PluginManager::installXpaksDuringSplashScreen(
        given ? classifyPackagePath(path).path : QString(), *m_tools);
}

void ExtensionPackageService::packageReceived(const QString&)
{
}

ExtensionHostParts extensionHostParts()
{
    auto tools = std::shared_ptr<ExtensionPackageTools>(std::make_shared<ModuleToolsPackageTools>());
    ExtensionHostParts parts;
    parts.packages = std::make_unique<ExtensionPackageService>(tools);
    // The closure holds its own reference to the tools, so they live as long as the factory does.
    // Each call makes a new host with a manager of its own.
    parts.makeHost
        = [tools]() -> std::unique_ptr<ExtensionHost> { return std::make_unique<PluginManagerHost>(tools); };
    return parts;
}

} // namespace shell
