#include "extensions/PluginController.h"

#include "ExtensionLog.h"
#include "extensions/PluginMetaInfo.h"
#include "extensions/PluginThread.h"

#include "hubline/ComponentConnection.h"
#include "hubline/PluginAbstract.h"
#include "logbook/PathsPool.h"
#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QLibrary>

using extensions::demoLogger;

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

constexpr int kMouseIdLength = 40;

} // namespace

PluginController* PluginController::factory(const QFileInfo& descriptionFile)
{
    if (!descriptionFile.exists())
        return nullptr;
    return new PluginController(descriptionFile);
}

PluginController::PluginController(const QFileInfo& descriptionFile)
    : QObject(nullptr)
    , m_dir(descriptionFile.absoluteDir())
    , m_metaInfo(std::make_unique<PluginMetaInfo>(descriptionFile))
{
    // The signals name the module by its id type; queued deliveries and
    // spies need it known by that name.
    qRegisterMetaType<TModuleId>("TModuleId");
    // A description without a usable library name gets a library that
    // cannot load; it never falls back to a path outside the folder.
    if (!isOcr())
        m_library = std::make_unique<QLibrary>(m_dir.absoluteFilePath(
            m_metaInfo->getDllName().isEmpty() ? QStringLiteral("lib.missing") : m_metaInfo->getDllName()));
}

PluginController::~PluginController()
{
    if (m_thread) {
        m_thread->abort();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    // Queued reports of the extension thread may still carry texts that live
    // in the extension's library: they go before the library does.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    if (!isOcr())
        unloadPluginLibrary();
}

bool PluginController::isOcr() const
{
    return m_metaInfo->getType() == PluginMetaInfo::Ocr;
}

const TModuleId& PluginController::getId() const
{
    return m_metaInfo->getId();
}

const QString& PluginController::getVersion() const
{
    return m_metaInfo->getVersion();
}

const QString& PluginController::getToolTipText() const
{
    static const QString empty;
    return m_instance ? m_instance->getToolTipText() : empty;
}

bool PluginController::loadPluginLibrary()
{
    if (!m_library)
        return false;
    if (m_library->isLoaded())
        return true;
    if (!m_library->load()) {
        QLOG_WARN(demoLogger()) << "cannot load library: " << m_library->fileName();
        QLOG_WARN(demoLogger()) << "errorString: " << m_library->errorString();
        return false;
    }
    QLOG_INFO(demoLogger()) << "Library loaded: " << m_library->fileName();
    return true;
}

PluginAbstract* PluginController::createPluginInstance()
{
    if (m_instance)
        return m_instance;
    if (!m_library || !m_library->isLoaded()) {
        LOG4CPLUS_WARN(demoLogger(), "Plugin Library is not loaded");
        return nullptr;
    }
    auto create = reinterpret_cast<CreatePluginInstanceFunction>(
        m_library->resolve(PluginSymbols::kCreatePluginInstance));
    if (!create) {
        LOG4CPLUS_WARN(demoLogger(), "createPluginInstance symbol not found");
        return nullptr;
    }
    m_instance = create(m_metaInfo->getTitle(), m_metaInfo->getId());
    if (m_instance)
        connectInstance();
    return m_instance;
}

void PluginController::connectInstance()
{
    // Automatic connections: direct from the user-interface thread, queued
    // from an extension thread.
    switch (m_instance->getPluginType()) {
    case EPluginType_Threaded: {
        auto* threaded = static_cast<PluginThreaded*>(m_instance);
        connect(threaded, &PluginThreaded::signalShowMsg, this, &PluginController::pluginShowMsg);
        threaded->setUiParent(m_uiParent);
        break;
    }
    case EPluginType_NotThreaded: {
        auto* notThreaded = static_cast<PluginNotThreaded*>(m_instance);
        connect(notThreaded, &PluginNotThreaded::signalShowMsg, this, &PluginController::pluginShowMsg);
        connect(
            notThreaded, &PluginNotThreaded::signalExecuted, this, &PluginController::pluginExecuteFinished);
        notThreaded->uiParent(m_uiParent);
        break;
    }
    default:
        break;
    }
}

bool PluginController::enable()
{
    if (isOcr())
        return true;
    if (!loadPluginLibrary() || !createPluginInstance())
        return false;
    m_instance->onEnable();
    m_metaInfo->setEnabled(PluginMetaInfo::Enabled);
    QLOG_INFO(demoLogger()).noquote() << m_metaInfo->getTitle() << PluginKeys::PLUGIN_DLL_PATH << getPath();

    m_instance->setAttribute(PluginKeys::PLUGIN_DLL_PATH, getPath());
    m_instance->setAttribute(PluginKeys::DLL_PATH, paths().dynamicLibrariesDir());
    m_instance->setAttribute(PluginKeys::FRAMEWORKS_PATH, paths().frameworksDir());
    m_instance->setAttribute(PluginKeys::QT_PLUGINS_PATH, paths().qtPluginsDir());
    m_instance->setAttribute(PluginKeys::LOG_PATH, paths().logDir());
    const pb_utilities::ConfigUi settings;
    m_instance->setAttribute(PluginKeys::LANGUAGE, settings.language());
    m_instance->setAttribute(PluginKeys::PASTE_SIZE, settings.dragAndDropAndPasteImageSize());
    m_instance->setAttribute(PluginKeys::STAY_ALWAYS_ON_TOP, settings.alwaysOnTop() ? 1 : 0);
    m_instance->setAttribute(PluginKeys::MOUSE_ID, settings.mouseID().left(kMouseIdLength));
    m_instance->setAttribute(PluginKeys::PLUGIN_VERSION, m_metaInfo->getVersion());
    return true;
}

bool PluginController::disable(bool userDisabled)
{
    if (m_thread || !m_instance)
        return false;
    m_instance->onDisable();
    m_metaInfo->setEnabled(userDisabled ? PluginMetaInfo::NotEnabled : PluginMetaInfo::SwitchedOff);
    return unloadPluginLibrary();
}

bool PluginController::unloadPluginLibrary()
{
    if (!m_library || !m_library->isLoaded())
        return true;
    auto destroy = reinterpret_cast<DestroyPluginInstanceFunction>(
        m_library->resolve(PluginSymbols::kDestroyPluginInstance));
    if (!destroy) {
        LOG4CPLUS_WARN(demoLogger(), "destroyPluginInstance symbol not found");
        return false;
    }
    // An extension that forgot to unregister leaves no pointer behind in the
    // components; both requests are ignored for one that did.
    if (m_instance) {
        emit ComponentConnection::getInstance()->signalUnregisterExtSettings(m_instance);
        emit ComponentConnection::getInstance()->signalUnregisterSingleSwipe(m_instance);
    }
    destroy(m_instance);
    m_instance = nullptr;
    m_library->unload();
    return true;
}

bool PluginController::isExecutionThreaded() const
{
    LOG4CPLUS_INFO(demoLogger(), "PluginController isExecutionThreaded start");
    return m_instance && m_instance->getPluginType() == EPluginType_Threaded;
}

void PluginController::execute(const QImage& image)
{
    if (!m_instance)
        return;
    if (m_instance->getPluginType() == EPluginType_Threaded) {
        if (m_thread)
            return;
        m_thread = new PluginThread(m_instance, image);
        connect(m_thread, &QThread::finished, this, &PluginController::pluginThreadHasFinished);
        m_thread->setObjectName(QStringLiteral("velmor::Plugin::%1").arg(m_metaInfo->getTitle()));
        emit signalExecute(getId());
        m_thread->start(QThread::InheritPriority);
        return;
    }
    emit signalExecute(getId());
    m_instance->execute(image);
    emit signalExecuted(getId());
}

void PluginController::abort()
{
    if (m_thread)
        m_thread->abort();
}

void PluginController::setAttribute(const QString& key, int value)
{
    if (m_instance)
        m_instance->setAttribute(key, value);
}

void PluginController::setAttribute(const QString& key, double value)
{
    if (m_instance)
        m_instance->setAttribute(key, value);
}

void PluginController::setAttribute(const QString& key, const QString& value)
{
    if (m_instance)
        m_instance->setAttribute(key, value);
}

void PluginController::pluginThreadHasFinished()
{
    // finished() comes from the thread's last moments: let it end first.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit signalExecuted(getId());
}

void PluginController::pluginExecuteFinished()
{
    emit signalExecuted(getId());
}

void PluginController::pluginShowMsg(const QString& message, bool link)
{
    emit signalShowMsg(QStringLiteral("%1 - %2").arg(m_metaInfo->getTitle(), message), link);
}
