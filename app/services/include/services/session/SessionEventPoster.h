#pragma once

#include "session/SessionEventSource.h"

#include <QList>
#include <QObject>

#include <functional>

namespace pb_utilities {

// Turns the reports of a session-event source into the program's session
// events, one new event per receiver (by default every top-level widget),
// posted so that the receivers handle them on the main thread. A coming
// sleep is posted at high priority: the engine must be stopped before the
// system goes down.
class SessionEventPoster {
public:
    using Receivers = std::function<QList<QObject*>()>;

    // The source is borrowed and must outlive the poster.
    explicit SessionEventPoster(
        platform::session::SessionEventSource& source, Receivers receivers = Receivers());
    ~SessionEventPoster();
    SessionEventPoster(const SessionEventPoster&) = delete;
    SessionEventPoster& operator=(const SessionEventPoster&) = delete;

    // Starts the source; false (with a warning) when it cannot report.
    bool start();
    void stop();

    // Posts the events of one report; what the source calls.
    void post(platform::session::ESessionEvent event) const;

    static QList<QObject*> topLevelWidgets();

private:
    platform::session::SessionEventSource& m_source;
    Receivers m_receivers;
};

} // namespace pb_utilities
