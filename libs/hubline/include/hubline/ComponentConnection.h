#pragma once

#include "hubline/ExtensionTypes.h"
#include "hubline/HublineExport.h"

#include <QObject>

// The process-wide meeting point of the extensions and the program's
// extension host: an extension raises one of the signals to ask the host for
// something, and the host's components, connected to the signals, act on it.
// Neither side needs the other's objects; both reach the hub through
// getInstance(). The hub never looks at what it carries.
//
// Signals may be emitted from any thread; with the automatic connection type
// a receiver in another thread (the host's components live in the main
// thread) gets the call through its thread's event loop. The argument types
// are registered for queued delivery by name ("PluginAbstract*",
// "ESettingsType", "EActionType"), so connections by signature text work.
class HUBLINE_EXPORT ComponentConnection : public QObject {
    Q_OBJECT

public:
    ComponentConnection();
    ~ComponentConnection() override;

    // The hub, created without a parent on the first call. Safe from any
    // thread.
    static ComponentConnection* getInstance();

    // Deletes the hub if there is one; the next getInstance() creates a new
    // hub without connections.
    static void destroy();

signals:
    void signalRegisterSingleSwipe(PluginAbstract* extension, bool needsOcr, int delay);
    void signalUnregisterSingleSwipe(PluginAbstract* extension);
    void signalRegisterExtSettings(PluginAbstract* extension, bool hasSettings, ESettingsType settingsType);
    void signalUnregisterExtSettings(PluginAbstract* extension);
    void signalExtSettingsClosed(PluginAbstract* extension);
    void signalExecuteAction(PluginAbstract* extension, EActionType eActionType);

private:
    static ComponentConnection* s_instance;
};
