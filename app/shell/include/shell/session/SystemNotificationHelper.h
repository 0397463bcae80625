#pragma once

#include "session/SessionEventSource.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

// Follows the user's session and the system's power for the program's
// windows from its construction to its destruction: each screen lock,
// unlock, user switch, coming sleep and wake-up is logged on "Ui.Demo" and
// posted as the program's session event (pb_utilities::SessionLockEvent,
// SessionUnlockEvent, LogOffEvent, LogOnEvent, SuspendEvent, ResumeEvent),
// one new event to each top-level window, so that the reaction runs on the
// main thread when the events are delivered.
//
// The Linux source is logind on the system bus; it holds a sleep delay
// inhibitor and lets the system sleep once the suspend events are posted,
// without waiting for them to be handled. Without a reachable logind the
// helper warns and the program runs without the reaction (isObserving()
// false).
//
// Create it on the main thread; the source reports on that thread.
class SystemNotificationHelper {
public:
    using Receivers = std::function<QList<QObject*>()>;

    // logind on the system bus, posting to QApplication's top-level widgets.
    SystemNotificationHelper();
    // Another source (the scripted one in tests) and, optionally, other
    // receivers, taken afresh for every report.
    explicit SystemNotificationHelper(
        std::unique_ptr<platform::session::SessionEventSource> source, Receivers receivers = Receivers());
    ~SystemNotificationHelper();
    SystemNotificationHelper(const SystemNotificationHelper&) = delete;
    SystemNotificationHelper& operator=(const SystemNotificationHelper&) = delete;

    bool isObserving() const;

    // Handles one report as the source would deliver it.
    void handle(platform::session::ESessionEvent event) const;

private:
    void start();

    std::unique_ptr<platform::session::SessionEventSource> m_source;
    Receivers m_receivers;
};
