/*
 * Connects each of the component's signals to its counterpart on the hub once, at construction, so
 * the public methods have nothing to do but emit.
 */
#include "framework/ExtSettingsComponent.h"

#include "hubline/ComponentConnection.h"

namespace Api {

ExtSettingsComponent::ExtSettingsComponent()
    : QObject(nullptr)
{
    ComponentConnection* hub = ComponentConnection::getInstance();
    // A signal connected to a signal: the hub emits its own with the same arguments. Qt drops the
    // connection when either object dies, so the destructor has nothing to undo.
    connect(this, &ExtSettingsComponent::signalRegisterExtension, hub,
        &ComponentConnection::signalRegisterExtSettings);
    connect(this, &ExtSettingsComponent::signalUnregisterExtension, hub,
        &ComponentConnection::signalUnregisterExtSettings);
    connect(this, &ExtSettingsComponent::signalSettingsClosed, hub,
        &ComponentConnection::signalExtSettingsClosed);
}

ExtSettingsComponent::~ExtSettingsComponent() = default;

void ExtSettingsComponent::registerExtension(
    PluginAbstract* ext, bool hasSettings, ESettingsType settingsType)
{
    emit signalRegisterExtension(ext, hasSettings, settingsType);
}

void ExtSettingsComponent::unregisterExtension(PluginAbstract* ext)
{
    // The pointer is passed on without being read, so null is forwarded too.
    emit signalUnregisterExtension(ext);
}

void ExtSettingsComponent::settingsClosed(PluginAbstract* ext)
{
    emit signalSettingsClosed(ext);
}

} // namespace Api
