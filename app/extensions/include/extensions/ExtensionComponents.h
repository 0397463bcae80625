#pragma once

#include "hubline/ExtensionTypes.h"
#include "hubline/PluginKeys.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class PluginAbstract;
class PluginManager;
class PluginSettingsThread;
class QWidget;

namespace pb_utilities {
class ConfigUi;
}

// The host ends of the three requests extensions send through the signal hub
// (ComponentConnection): a settings page, a place in the single-swipe choice,
// a host action. Each connects itself to the hub when it is made. Requests
// name the extension by its pointer; the host's queries name it by module id,
// matched against getApplicationId(), first registration first.

// Which extensions have settings and how they open. The manager holds it.
class ExtSettingsComponent : public QObject {
    Q_OBJECT
public:
    explicit ExtSettingsComponent(PluginManager* manager);
    // Aborts and waits for every settings thread still running.
    ~ExtSettingsComponent() override;

    bool hasSettings(const TModuleId& id);
    // Shows the settings: true when they were opened.
    bool showSettings(const TModuleId& id, QWidget* parent);
    bool isSettingsOpen(const TModuleId& id) const;
    bool isRegistered(const TModuleId& id) const;

public slots:
    void registerExtension(
        PluginAbstract* extension, bool hasSettings = false, ESettingsType settingsType = ESettingsType_None);
    void unregisterExtension(const TModuleId& pluginId);
    void unregisterExtension(PluginAbstract* extension);
    void extSettingsClosed(PluginAbstract* extension);

signals:
    void signalSettingsClosed();

private slots:
    void pluginSettingsThreadHasFinished();

private:
    struct ExtSettings;
    ExtSettings* entryOf(const TModuleId& id) const;
    ExtSettings* entryOf(const PluginAbstract* extension) const;
    void remove(ExtSettings* entry);

    QList<ExtSettings*> m_entries;
};

// Which extensions can run after a single swipe; the chosen one is the user
// setting "singleSwipePlugin". The controller holds it; the settings dialog
// lists its names.
class SingleSwipeComponent : public QObject {
    Q_OBJECT
public:
    struct ExtensionParams {
        bool needsOcr = true;
        int delay = 1000;
    };

    explicit SingleSwipeComponent(QObject* parent = nullptr);
    ~SingleSwipeComponent() override;

    // (getApplicationId(), getApplicationName()) of each, in registration order.
    QList<QPair<QString, QString>> getExtensionNames() const;
    // Whether a swipe of `t` ms triggers the chosen extension; a true answer
    // is followed by false on the next call.
    bool checkSingleSwipe(int t);
    // The chosen extension's delay; 100000 when none is chosen.
    int selectedDelay() const;
    // The chosen extension's OCR need; true when none is chosen.
    bool selectedNeedsOcr() const;

public slots:
    void registerExtension(PluginAbstract* extension, bool needsOcr = true, int delay = 1000);
    void unregisterExtension(PluginAbstract* extension);

private:
    const ExtensionParams* selected() const;

    bool m_triggered = false;
    std::unique_ptr<pb_utilities::ConfigUi> m_config;
    QList<QPair<PluginAbstract*, ExtensionParams>> m_extensions;
};

// Host actions extensions ask for. The controller holds it.
class ExtActionComponent : public QObject {
    Q_OBJECT
public:
    explicit ExtActionComponent(QObject* parent = nullptr);

public slots:
    // Action 0 cleans the image; other values do nothing.
    void executeAction(PluginAbstract* extension, EActionType actionType);

signals:
    void cleanImage();
};
