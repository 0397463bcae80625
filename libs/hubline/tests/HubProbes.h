/*
 * Helpers for tests of the hub: one object raises the hub's signals and the other writes down what
 * arrives. SettingsFacade forwards its three signals to the hub singleton, and HubRecorder turns
 * each request into one line of text plus the thread its slot ran on. A test compares those lines,
 * so their wording and argument order are part of the checks.
 */
#pragma once

#include "hubline/ComponentConnection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

// Records every request it hears, as the host's components would receive
// them, with the thread that delivered each one.
class HubRecorder : public QObject {
    Q_OBJECT

public:
    QStringList heard;
    // Runs parallel to heard: entry i is the thread that delivered line i.
    QList<QThread*> threads;

public slots:
    void registerSingleSwipe(PluginAbstract* e, bool needsOcr, int delay)
    {
        // The bool prints as 1 or 0, so an extension at 0x7f10 with needsOcr true and delay 250
        // gives "registerSingleSwipe 7f10 1 250".
        note(QStringLiteral("registerSingleSwipe %1 %2 %3").arg(id(e)).arg(needsOcr).arg(delay));
    }
    void unregisterSingleSwipe(PluginAbstract* e) { note("unregisterSingleSwipe " + id(e)); }
    void registerExtension(PluginAbstract* e, bool hasSettings, ESettingsType type)
    {
        note(QStringLiteral("registerExtension %1 %2 %3").arg(id(e)).arg(hasSettings).arg(int(type)));
    }
    void unregisterExtension(PluginAbstract* e) { note("unregisterExtension " + id(e)); }
    void extSettingsClosed(PluginAbstract* e) { note("extSettingsClosed " + id(e)); }
    void executeAction(PluginAbstract* e, EActionType type)
    {
        note(QStringLiteral("executeAction %1 %2").arg(id(e)).arg(int(type)));
    }

private:
    static QString id(PluginAbstract* e) { return QString::number(reinterpret_cast<quintptr>(e), 16); }
    void note(const QString& text)
    {
        heard << text;
        threads << QThread::currentThread();
    }
};

// An extension's settings-registration facade: its own signals raise the
// hub's, signal to signal.
class SettingsFacade : public QObject {
    Q_OBJECT

public:
    SettingsFacade()
    {
        ComponentConnection* hub = ComponentConnection::getInstance();
        // SIGNAL() turns the signature into text that Qt matches at run time. A type spelled
        // differently from the declaration still compiles, but connect then fails and nothing is
        // forwarded.
        connect(this, SIGNAL(signalRegisterExtension(PluginAbstract*, bool, ESettingsType)), hub,
            SIGNAL(signalRegisterExtSettings(PluginAbstract*, bool, ESettingsType)));
        connect(this, SIGNAL(signalUnregisterExtension(PluginAbstract*)), hub,
            SIGNAL(signalUnregisterExtSettings(PluginAbstract*)));
        connect(this, SIGNAL(signalSettingsClosed(PluginAbstract*)), hub,
            SIGNAL(signalExtSettingsClosed(PluginAbstract*)));
    }

signals:
    void signalRegisterExtension(PluginAbstract* e, bool hasSettings, ESettingsType type);
    void signalUnregisterExtension(PluginAbstract* e);
    void signalSettingsClosed(PluginAbstract* e);
};
