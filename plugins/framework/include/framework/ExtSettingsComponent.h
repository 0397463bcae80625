#pragma once

#include "hubline/ExtensionTypes.h"

#include <QObject>

namespace Api {

// Announces an extension's settings page to the host through the signal
// hub: each signal is forwarded to the hub's matching signal. An extension
// holds one as a member, registers in onEnable, withdraws in onDisable and
// reports the end of its settings dialog. `ext` is always the extension's
// PluginAbstract sub-object, the pointer the host knows it by.
class ExtSettingsComponent : public QObject {
    Q_OBJECT

public:
    ExtSettingsComponent();
    ~ExtSettingsComponent() override;

    void registerExtension(PluginAbstract* ext, bool hasSettings, ESettingsType settingsType);
    void unregisterExtension(PluginAbstract* ext);
    void settingsClosed(PluginAbstract* ext);

signals:
    void signalRegisterExtension(PluginAbstract* ext, bool hasSettings, ESettingsType settingsType);
    void signalUnregisterExtension(PluginAbstract* ext);
    void signalSettingsClosed(PluginAbstract* ext);
};

} // namespace Api
