#include "extensions/PluginManager.h"

#include "ExtensionLog.h"
#include "extensions/PackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginMetaInfo.h"
#include "extensions/keys/DescriptionKeyTables.h"

#include "logbook/PathsPool.h"
#include "veneer/ConfigUi.h"

using extensions::managerLogger;

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

// Sub-folders only (links to folders included), hidden ones and "." and ".."
// left out, in the file system's order.
QFileInfoList moduleFolders(QDir& dir)
{
    dir.refresh();
    return dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

} // namespace

void PluginManager::parseModules()
{
    parseInstalledModules();
}

void PluginManager::connectRelays(PluginController* controller)
{
    connect(controller, &PluginController::signalExecuted, this, &PluginManager::signalExecuted);
    connect(controller, &PluginController::signalExecute, this, &PluginManager::signalExecute);
    connect(controller, &PluginController::signalShowMsg, this, &PluginManager::signalShowMsg);
}

void PluginManager::addFailed(const QFileInfo& description)
{
    auto* info = new PluginMetaInfo(description);
    // A module that fails again (a second scan after self-repair) is listed once.
    for (const PluginMetaInfo* failed : qAsConst(m_failedModules)) {
        if (failed->getId() == info->getId()) {
            delete info;
            return;
        }
    }
    m_failedModules.append(info);
}

void PluginManager::parseInstalledModules()
{
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::parseInstalledPlugins");
    QFileInfoList entries = moduleFolders(m_dirThisUserPlugins);
    entries += moduleFolders(m_dirAllUserPlugins);
    entries += moduleFolders(m_dirPackagedPlugins);
    // The OCR module comes from the OCR service, not from these folders: a
    // scan never drops it.
    QList<QString> notMetAgain;
    for (const auto* registry : {&m_thisUserPlugins, &m_allUserPlugins}) {
        for (auto it = registry->begin(); it != registry->end(); ++it)
            notMetAgain.append(it.key());
    }

    emit pluginParsingStart();
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::parseInstalledPlugins " << entries.size());
    for (const QFileInfo& entry : qAsConst(entries)) {
        if (!entry.isDir())
            continue;
        QLOG_INFO(managerLogger()) << "PluginManager::parseInstalledPlugins: " << entry.absoluteFilePath();
        const QFileInfo description(QDir(entry.absoluteFilePath()).filePath(Modules::kMetaInfoFileName));
        if (!description.exists()) {
            QLOG_WARN(managerLogger()) << "PluginManager::parseInstalledPlugins: " << entry.absoluteFilePath()
                                       << " description.xml doesn't exists";
            continue;
        }
        PluginController* controller = PluginController::factory(description);
        if (!controller) {
            LOG4CPLUS_WARN(
                managerLogger(), "PluginManager::parseInstalledPlugins: pluginController not created");
            continue;
        }
        // The id becomes a folder name on installation and removal.
        if (!Modules::isSafeModuleId(controller->getId())) {
            QLOG_WARN(managerLogger()) << "PluginManager::parseInstalledPlugins: " << entry.absoluteFilePath()
                                       << " refused: unusable module id" << controller->getId();
            delete controller;
            continue;
        }
        LOG4CPLUS_INFO(managerLogger(), "PluginManager::parseInstalledPlugins: pluginController created");
        if (controller->getMetaInfo()->getCategoryName() == Modules::CategoryNames::kShare)
            controller->setUiParent(m_mainWindow);

        const TModuleId id = controller->getId();
        if (findController(id)) {
            LOG4CPLUS_INFO(
                managerLogger(), "PluginManager::parseInstalledPlugins: pluginController already loaded");
            notMetAgain.removeOne(id);
            delete controller;
            continue;
        }
        LOG4CPLUS_INFO(
            managerLogger(), "PluginManager::parseInstalledPlugins: New plugin " << id.toStdString());
        registerController(controller);
        connectRelays(controller);

        if (m_configUi->disabledPlugins().contains(id)) {
            LOG4CPLUS_INFO(managerLogger(),
                "PluginManager::parseInstalledPlugins: plugin " << id.toStdString()
                                                                << " on list of disabled plugins");
            continue;
        }
        LOG4CPLUS_INFO(
            managerLogger(), "PluginManager::parseInstalledPlugins: enable plugin " << id.toStdString());
        if (!enable(id) && controller->getMetaInfo()->getType() != PluginMetaInfo::Ocr)
            addFailed(description);
    }

    for (const QString& id : qAsConst(notMetAgain)) {
        LOG4CPLUS_INFO(
            managerLogger(), "PluginManager::parseInstalledPlugins: plugin to unload: " << id.toStdString());
        unloadController(id);
    }
    if (m_uiState != UiClosed)
        emit updateUi();
    emit pluginParsingStop();
}

void PluginManager::unloadController(const TModuleId& id)
{
    PluginController* controller = findController(id);
    if (!controller)
        return;
    disable(id, false);
    disconnect(controller, &PluginController::signalExecuted, this, &PluginManager::signalExecuted);
    removeController(id);
    delete controller;
}

void PluginManager::installXpaksDuringSplashScreen(
    const QString& xpakPath, ExtensionPackageTools& packageTools)
{
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::installXpaksDuringSplashScreen - start");
    QDir().mkdir(paths().extensionsDir(pb_utilities::Paths::EScope_User));
    if (!xpakPath.isEmpty()) {
        QLOG_INFO(managerLogger()) << "install xpak (args) " << xpakPath;
        packageTools.installModule(xpakPath, false, false);
    }
    for (const QString& pending : packageTools.getModulesListForInstallation()) {
        QLOG_INFO(managerLogger()) << "install xpak (global) " << pending;
        packageTools.installModule(pending, false, false);
    }
    LOG4CPLUS_INFO(managerLogger(), "PluginManager::installXpaksDuringSplashScreen - stop");
}

QString PluginManager::getExtensionTitle(const TModuleId& id) const
{
    PluginController* controller = findController(id);
    return controller ? controller->getMetaInfo()->getTitle() : QString();
}

PluginMetaInfo* PluginManager::getMetaInfo(const TModuleId& id) const
{
    PluginController* controller = findController(id);
    return controller ? controller->getMetaInfo() : nullptr;
}

PluginController* PluginManager::getControllerByInstance(PluginAbstract* extension) const
{
    for (const auto* registry : {&m_thisUserPlugins, &m_allUserPlugins, &m_ocrPlugins}) {
        for (PluginController* controller : *registry) {
            if (controller->getPluginInstance() == extension)
                return controller;
        }
    }
    return nullptr;
}

QDir& PluginManager::getDirThisUserPlugins()
{
    m_dirThisUserPlugins.refresh();
    return m_dirThisUserPlugins;
}

QDir& PluginManager::getDirAllUserPlugins()
{
    m_dirAllUserPlugins.refresh();
    return m_dirAllUserPlugins;
}

QDir& PluginManager::getDirPackagedPlugins()
{
    m_dirPackagedPlugins.refresh();
    return m_dirPackagedPlugins;
}
