#include "extensions/ExtensionComponents.h"

#include "ExtensionLog.h"
#include "extensions/PluginThread.h"

#include "hubline/ComponentConnection.h"
#include "hubline/PluginAbstract.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QTimer>

using extensions::demoLogger;

// ---- ExtSettingsComponent ----

struct ExtSettingsComponent::ExtSettings {
    PluginAbstract* extension = nullptr; // not owned
    bool hasSettings = false;
    int settingsType = ESettingsType_None;
    bool open = false;
    PluginSettingsThread* thread = nullptr;
};

ExtSettingsComponent::ExtSettingsComponent(PluginManager*)
    : QObject(nullptr)
{
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent ExtSettingsComponent ");
    ComponentConnection* hub = ComponentConnection::getInstance();
    connect(hub, &ComponentConnection::signalRegisterExtSettings, this,
        [this](PluginAbstract* extension, bool has, ESettingsType type) {
            registerExtension(extension, has, type);
        });
    connect(hub, &ComponentConnection::signalUnregisterExtSettings, this,
        qOverload<PluginAbstract*>(&ExtSettingsComponent::unregisterExtension));
    connect(
        hub, &ComponentConnection::signalExtSettingsClosed, this, &ExtSettingsComponent::extSettingsClosed);
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent ExtSettingsComponent end");
}

ExtSettingsComponent::~ExtSettingsComponent()
{
    for (ExtSettings* entry : m_entries) {
        if (entry->thread) {
            entry->thread->abort();
            entry->thread->wait();
            delete entry->thread;
        }
        delete entry;
    }
}

ExtSettingsComponent::ExtSettings* ExtSettingsComponent::entryOf(const TModuleId& id) const
{
    for (ExtSettings* entry : m_entries) {
        if (entry->extension->getApplicationId() == id)
            return entry;
    }
    return nullptr;
}

ExtSettingsComponent::ExtSettings* ExtSettingsComponent::entryOf(const PluginAbstract* extension) const
{
    for (ExtSettings* entry : m_entries) {
        if (entry->extension == extension)
            return entry;
    }
    return nullptr;
}

void ExtSettingsComponent::registerExtension(
    PluginAbstract* extension, bool hasSettings, ESettingsType settingsType)
{
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent registerExtension ");
    if (!extension || entryOf(extension))
        return;
    auto* entry = new ExtSettings;
    entry->extension = extension;
    entry->hasSettings = hasSettings;
    entry->settingsType = settingsType;
    m_entries.append(entry);
}

void ExtSettingsComponent::remove(ExtSettings* entry)
{
    if (!entry)
        return;
    m_entries.removeOne(entry);
    // A settings thread still inside the extension is stopped and awaited:
    // the extension may be destroyed right after it unregisters.
    if (entry->thread) {
        entry->thread->abort();
        entry->thread->wait();
        delete entry->thread;
    }
    delete entry;
}

void ExtSettingsComponent::unregisterExtension(const TModuleId& pluginId)
{
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent unregisterExtension ");
    remove(entryOf(pluginId));
}

void ExtSettingsComponent::unregisterExtension(PluginAbstract* extension)
{
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent unregisterExtension ");
    remove(entryOf(extension));
}

bool ExtSettingsComponent::hasSettings(const TModuleId& id)
{
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent hasSettings  ");
    const ExtSettings* entry = entryOf(id);
    return entry && entry->hasSettings;
}

bool ExtSettingsComponent::isSettingsOpen(const TModuleId& id) const
{
    const ExtSettings* entry = entryOf(id);
    return entry && entry->open;
}

bool ExtSettingsComponent::isRegistered(const TModuleId& id) const
{
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent isRegistered  ");
    return entryOf(id) != nullptr;
}

bool ExtSettingsComponent::showSettings(const TModuleId& id, QWidget* parent)
{
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent showSettings  ");
    ExtSettings* entry = entryOf(id);
    if (!entry || !entry->hasSettings)
        return false;
    switch (entry->settingsType) {
    case ESettingsType_SettingsThread: {
        if (entry->open)
            return false;
        // Settings are windows, and windows live on the user-interface
        // thread: they open from its event loop, as a thread of their own
        // would have started them, and close when showSettings returns.
        entry->open = true;
        PluginAbstract* extension = entry->extension;
        QTimer::singleShot(0, this, [this, extension] {
            ExtSettings* current = entryOf(extension);
            if (!current || !current->open)
                return; // unregistered meanwhile
            extension->showSettings(nullptr);
            if ((current = entryOf(extension)))
                current->open = false;
            emit signalSettingsClosed();
        });
        return true;
    }
    case ESettingsType_GuiThread:
        entry->open = true;
        entry->extension->showSettings(parent);
        return true;
    default:
        return false;
    }
}

void ExtSettingsComponent::pluginSettingsThreadHasFinished()
{
    auto* thread = qobject_cast<PluginSettingsThread*>(sender());
    if (!thread) {
        LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent pluginSettingsThreadHasFinished null sender");
        return;
    }
    for (ExtSettings* entry : m_entries) {
        if (entry->thread != thread)
            continue;
        thread->wait();
        delete thread;
        entry->thread = nullptr;
        entry->open = false;
        LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent pluginSettingsThreadHasFinished thread deleted");
        emit signalSettingsClosed();
        break;
    }
    LOG4CPLUS_INFO(demoLogger(), "ExtSettingsComponent pluginSettingsThreadHasFinished end");
}

void ExtSettingsComponent::extSettingsClosed(PluginAbstract* extension)
{
    if (ExtSettings* entry = entryOf(extension))
        entry->open = false;
    emit signalSettingsClosed();
}

// ---- SingleSwipeComponent ----

namespace {

constexpr int kNoSelectionDelay = 100000;

} // namespace

SingleSwipeComponent::SingleSwipeComponent(QObject* parent)
    : QObject(parent)
    , m_config(std::make_unique<pb_utilities::ConfigUi>())
{
    ComponentConnection* hub = ComponentConnection::getInstance();
    connect(hub, &ComponentConnection::signalRegisterSingleSwipe, this,
        [this](PluginAbstract* extension, bool needsOcr, int delay) {
            registerExtension(extension, needsOcr, delay);
        });
    connect(hub, &ComponentConnection::signalUnregisterSingleSwipe, this,
        &SingleSwipeComponent::unregisterExtension);
}

SingleSwipeComponent::~SingleSwipeComponent() = default;

void SingleSwipeComponent::registerExtension(PluginAbstract* extension, bool needsOcr, int delay)
{
    if (!extension)
        return;
    for (const auto& entry : m_extensions) {
        if (entry.first == extension)
            return;
    }
    m_extensions.append(qMakePair(extension, ExtensionParams{needsOcr, delay}));
    if (m_config->singleSwipePlugin().isEmpty() && m_extensions.size() == 1)
        m_config->set(configUi::singleSwipePlugin, extension->getApplicationId());
}

void SingleSwipeComponent::unregisterExtension(PluginAbstract* extension)
{
    int i = 0;
    for (; i < m_extensions.size(); ++i) {
        if (m_extensions[i].first == extension)
            break;
    }
    if (i == m_extensions.size())
        return; // not registered: the choice stays
    const bool wasChosen = extension->getApplicationId() == m_config->singleSwipePlugin();
    m_extensions.removeAt(i);
    // Another extension's removal leaves the user's choice alone.
    if (!wasChosen)
        return;
    if (m_extensions.isEmpty())
        m_config->set(configUi::singleSwipePlugin, QString());
    else
        m_config->set(configUi::singleSwipePlugin, m_extensions[i > 0 ? i - 1 : 0].first->getApplicationId());
}

QList<QPair<QString, QString>> SingleSwipeComponent::getExtensionNames() const
{
    QList<QPair<QString, QString>> names;
    for (const auto& entry : m_extensions)
        names.append(qMakePair(entry.first->getApplicationId(), entry.first->getApplicationName()));
    return names;
}

const SingleSwipeComponent::ExtensionParams* SingleSwipeComponent::selected() const
{
    const QString chosen = m_config->singleSwipePlugin();
    for (const auto& entry : m_extensions) {
        if (entry.first->getApplicationId() == chosen)
            return &entry.second;
    }
    return nullptr;
}

int SingleSwipeComponent::selectedDelay() const
{
    const ExtensionParams* params = selected();
    return params ? params->delay : kNoSelectionDelay;
}

bool SingleSwipeComponent::selectedNeedsOcr() const
{
    const ExtensionParams* params = selected();
    return params ? params->needsOcr : true;
}

bool SingleSwipeComponent::checkSingleSwipe(int t)
{
    if (m_config->singleSwipeEnabled() && !m_triggered && !m_extensions.isEmpty())
        m_triggered = selectedDelay() < t;
    else
        m_triggered = false;
    return m_triggered;
}

// ---- ExtActionComponent ----

ExtActionComponent::ExtActionComponent(QObject* parent)
    : QObject(parent)
{
    LOG4CPLUS_INFO(demoLogger(), "ExtActionComponent ExtActionComponent ");
    connect(ComponentConnection::getInstance(), &ComponentConnection::signalExecuteAction, this,
        &ExtActionComponent::executeAction);
    LOG4CPLUS_INFO(demoLogger(), "ExtActionComponent ExtActionComponent end");
}

void ExtActionComponent::executeAction(PluginAbstract*, EActionType actionType)
{
    if (actionType == EActionType_CleanImage)
        emit cleanImage();
}
