#include "extensions/PluginManager.h"

#include "ExtensionLog.h"
#include "extensions/PackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginManagerUi.h"
#include "extensions/PluginMetaInfo.h"
#include "extensions/keys/DescriptionKeys.h"

#include "hubline/PluginAbstract.h"
#include "logbook/PathsPool.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QMainWindow>

using extensions::managerLogger;

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

} // namespace

PluginManager::PluginManager(std::shared_ptr<ExtensionPackageTools> packageTools)
    : QObject(nullptr)
    , m_extSettingsComponent(this)
    , m_tools(std::move(packageTools))
{
    m_dirThisUserPlugins = QDir(QDir::cleanPath(paths().extensionsDir(pb_utilities::Paths::EScope_User)));
    QLOG_INFO(managerLogger()) << "PluginManager: m_dirThisUserPlugins.absolutePath: "
                               << m_dirThisUserPlugins.absolutePath();
    m_dirAllUserPlugins = QDir(QDir::cleanPath(paths().extensionsDir(pb_utilities::Paths::EScope_Global)));
    QLOG_INFO(managerLogger()) << "PluginManager: m_dirAllUserPlugins.absolutePath: "
                               << m_dirAllUserPlugins.absolutePath();
    m_dirPackagedPlugins = QDir(QDir::cleanPath(paths().packagedExtensionsDir()));
    QLOG_INFO(managerLogger()) << "PluginManager: m_dirPackagedPlugins.absolutePath: "
                               << m_dirPackagedPlugins.absolutePath();
    m_configUi = std::make_unique<pb_utilities::ConfigUi>();
    connect(&m_extSettingsComponent, &ExtSettingsComponent::signalSettingsClosed, this,
        &PluginManager::slotSettingsClosed);
}

PluginManager::~PluginManager()
{
    if (m_unzipThread) {
        disconnect(m_unzipThread, nullptr, this, nullptr);
        m_unzipThread->wait();
        delete m_unzipThread;
    }
    delete m_pluginManagerUi;
    unloadAll();
    // OCR modules are never loaded; their controllers hold no library.
    qDeleteAll(m_ocrPlugins);
    qDeleteAll(m_failedModules);
}

PluginController* PluginManager::findController(const TModuleId& id) const
{
    if (PluginController* c = m_thisUserPlugins.value(id))
        return c;
    if (PluginController* c = m_allUserPlugins.value(id))
        return c;
    return m_ocrPlugins.value(id);
}

void PluginManager::registerController(PluginController* controller)
{
    PluginMetaInfo* info = controller->getMetaInfo();
    if (info->getType() == PluginMetaInfo::Ocr)
        m_ocrPlugins.insert(controller->getId(), controller);
    else if (info->isGlobal())
        m_allUserPlugins.insert(controller->getId(), controller);
    else
        m_thisUserPlugins.insert(controller->getId(), controller);
}

bool PluginManager::enable(const TModuleId& id)
{
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::enable");
    PluginController* controller = findController(id);
    if (!controller) {
        QLOG_INFO(managerLogger()) << "PluginManager::enable: plugin: " << id
                                   << " cannot be enabled - pluginController is NULL";
        return false;
    }
    PluginMetaInfo* info = controller->getMetaInfo();
    if (!m_tools->checkPlatform(info->getOs())) {
        QLOG_INFO(managerLogger()) << "PluginManager::enable: plugin: " << id
                                   << " cannot be enabled - incompatible platform";
        return false;
    }
    if (info->getType() == PluginMetaInfo::Ocr) {
        QLOG_INFO(managerLogger()) << "PluginManager::enable: plugin: " << id
                                   << " ocr extension - don't enable";
        return true;
    }
    if (!m_tools->checkApiVersion(info->getApiVersion())) {
        QLOG_INFO(managerLogger()) << "PluginManager::enable: plugin: " << id
                                   << " cannot be enabled - incompatible api version";
        return false;
    }
    const bool enabled = controller->enable();
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::enable: success (1/0) " << (enabled ? 1 : 0));
    if (enabled) {
        removeDisabled(id);
        emit signalEnableExtensionInUi(info);
    }
    PluginAbstract* instance = controller->getPluginInstance();
    if (info->getCategoryName() == Modules::CategoryNames::kShare && instance
        && instance->getPluginType() == EPluginType_NotThreaded)
        connect(static_cast<PluginNotThreaded*>(instance), &PluginNotThreaded::signalDialogOpened, this,
            &PluginManager::slotRegisterWidget, Qt::UniqueConnection);
    return enabled;
}

bool PluginManager::disable(const TModuleId& id, bool userDisabled)
{
    QLOG_INFO(managerLogger()) << "PluginManager::disable " << id;
    PluginController* controller = findController(id);
    if (!controller) {
        LOG4CPLUS_INFO(managerLogger(), "PluginManager::disable pluginController is NULL");
        return true;
    }
    QLOG_INFO(managerLogger()) << "PluginManager::disable " << id << " disable plugin";
    const bool disabled = controller->disable(userDisabled);
    LOG4CPLUS_INFO(managerLogger(),
        "PluginManager::disable unregisterExtension (1/0) " << (disabled ? "true" : "false"));
    if (userDisabled && disabled) {
        addDisabled(id);
        emit signalDisableExtensionInUi(controller->getMetaInfo());
    }
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::disable end");
    return disabled;
}

void PluginManager::removeDisabled(const TModuleId& id)
{
    QStringList kept;
    for (const QString& entry : m_configUi->disabledPlugins()) {
        if (entry != id)
            kept << entry;
    }
    m_configUi->set(configUi::disabledPlugins, kept.join(QLatin1Char(' ')));
}

void PluginManager::addDisabled(const TModuleId& id)
{
    QStringList list = m_configUi->disabledPlugins();
    if (list.contains(id))
        return;
    list << id;
    m_configUi->set(configUi::disabledPlugins, list.join(QLatin1Char(' ')));
}

void PluginManager::execute(const TModuleId& id, const QImage& image)
{
    QLOG_INFO(managerLogger()) << "PluginManager::execute plugin: " << id;
    if (PluginController* controller = findController(id)) {
        LOG4CPLUS_INFO(managerLogger(), "PluginManager::execute plugin start");
        LOG_MEASUREMENT("Plugins", "Execute", id);
        controller->execute(image);
        LOG4CPLUS_INFO(managerLogger(), "PluginManager::execute plugin done");
    }
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::execute end");
}

bool PluginManager::hasSettings(const TModuleId& id)
{
    return m_extSettingsComponent.hasSettings(id);
}

bool PluginManager::isIdle(const TModuleId& id)
{
    PluginController* controller = findController(id);
    return controller && !controller->isExecuting();
}

bool PluginManager::showSettings(const TModuleId& id, QWidget* parent)
{
    if (!findController(id) || m_extSettingsComponent.isSettingsOpen(id))
        return false;
    m_uiState = UiSettingsShown;
    emit uiOpened();
    return m_extSettingsComponent.showSettings(id, parent);
}

void PluginManager::slotSettingsClosed()
{
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::slotSettingsClosed start");
    if (m_pluginManagerUi)
        m_pluginManagerUi->setVisible(true);
    emit uiClosed();
    m_uiState = UiManagerShown;
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::slotSettingsClosed end");
}

QList<PluginMetaInfo*>& PluginManager::getInstalledModules()
{
    m_installedModules.clear();
    for (const auto* registry : {&m_thisUserPlugins, &m_allUserPlugins, &m_ocrPlugins}) {
        for (PluginController* controller : *registry)
            m_installedModules.append(controller->getMetaInfo());
    }
    return m_installedModules;
}

void PluginManager::announceEnabledExtensions()
{
    // Every enabled extension, whichever folder it came from.
    for (const auto* registry : {&m_thisUserPlugins, &m_allUserPlugins}) {
        for (PluginController* controller : *registry) {
            if (controller->getMetaInfo()->isEnabled() == PluginMetaInfo::Enabled)
                emit signalEnableExtensionInUi(controller->getMetaInfo());
        }
    }
}

void PluginManager::broadcast(const QString& key, int value)
{
    for (const auto* registry : {&m_thisUserPlugins, &m_allUserPlugins, &m_ocrPlugins}) {
        for (PluginController* controller : *registry)
            controller->setAttribute(key, value);
    }
}

void PluginManager::broadcast(const QString& key, const QString& value)
{
    for (const auto* registry : {&m_thisUserPlugins, &m_allUserPlugins, &m_ocrPlugins}) {
        for (PluginController* controller : *registry)
            controller->setAttribute(key, value);
    }
}

void PluginManager::languageChanged(const QString& newLang)
{
    broadcast(PluginKeys::LANGUAGE, newLang);
}

void PluginManager::setAlwaysOnTop(int alwaysOnTop)
{
    broadcast(PluginKeys::STAY_ALWAYS_ON_TOP, alwaysOnTop);
}

void PluginManager::setProposedImageQuality(int quality)
{
    broadcast(PluginKeys::PROPOSED_IMG_QUALITY, quality);
}

void PluginManager::pasteImageSizeChanged(int pasteImageSize)
{
    broadcast(PluginKeys::PASTE_SIZE, pasteImageSize);
}

void PluginManager::showPluginManagerUi()
{
    if (!m_pluginManagerUi) {
        m_pluginManagerUi = new PluginManagerUi(this, m_mainWindow);
        connect(m_pluginManagerUi, &QDialog::finished, this, &PluginManager::slotDeletePluginManagerUi);
        if (m_windows.addWindow)
            m_windows.addWindow(m_pluginManagerUi, QString());
        if (m_mainWindow && m_mainWindow->layoutDirection() == Qt::RightToLeft)
            m_pluginManagerUi->adaptToRightToLeft();
    }
    m_uiState = UiManagerShown;
    m_pluginManagerUi->exec();
}

void PluginManager::slotDeletePluginManagerUi()
{
    emit uiClosed();
    if (!m_pluginManagerUi)
        return;
    disconnect(m_pluginManagerUi, &QDialog::finished, this, &PluginManager::slotDeletePluginManagerUi);
    if (m_windows.removeWindow)
        m_windows.removeWindow(m_pluginManagerUi);
    m_pluginManagerUi->deleteLater();
    m_pluginManagerUi = nullptr;
    m_uiState = UiClosed;
}

void PluginManager::ocrEngineIsLoaded(const QString& descriptionPath)
{
    // Dropped OCR controllers hold no library; they are freed here.
    qDeleteAll(m_ocrPlugins);
    m_ocrPlugins.clear();
    QFileInfo description(QDir(descriptionPath).filePath(Modules::kMetaInfoFileName));
    if (!description.exists())
        description = QFileInfo(descriptionPath + QStringLiteral("/../") + Modules::kMetaInfoFileName);
    if (!description.exists())
        return;
    if (PluginController* controller = PluginController::factory(description)) {
        LOG4CPLUS_INFO(managerLogger(), "PluginManager::parseInstalledPlugins: pluginController created");
        registerController(controller);
    }
}

void PluginManager::slotRegisterWidget(QMainWindow* window, const QString& debugInfo)
{
    if (m_windows.addWindow)
        m_windows.addWindow(window, debugInfo);
    if (m_windows.show)
        m_windows.show(window);
}

void PluginManager::unloadAll()
{
    for (auto* registry : {&m_allUserPlugins, &m_thisUserPlugins}) {
        for (PluginController* controller : *registry) {
            controller->disable(true);
            delete controller;
        }
        registry->clear();
    }
}

void PluginManager::abort(const TModuleId& id)
{
    if (PluginController* controller = findController(id))
        controller->abort();
}

void PluginManager::removeController(const TModuleId& id)
{
    m_thisUserPlugins.remove(id);
    m_allUserPlugins.remove(id);
    m_ocrPlugins.remove(id);
}

QDir PluginManager::moduleDir(const TModuleId& id) const
{
    PluginController* controller = findController(id);
    return controller ? controller->getDir() : QDir(QString());
}

QString PluginManager::extensionId(PluginAbstract* extension) const
{
    PluginController* controller = getControllerByInstance(extension);
    return controller ? controller->getId() : QString();
}

const QString& PluginManager::toolTipText(const TModuleId& id) const
{
    static const QString empty;
    PluginController* controller = findController(id);
    return controller ? controller->getToolTipText() : empty;
}
