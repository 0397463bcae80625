#pragma once

#include "session/SessionEventSource.h"

#include <QEvent>

namespace shell {

// How the program reacts to one report of the session-event source: the
// line logged at INFO on "Ui.Demo", the event posted to every top-level
// window and the priority it is posted at. Screen lock and user switching
// go at high priority so that the engine stops before anything else is
// handled; a coming sleep too, while a wake-up waits its turn.
struct SessionNotification {
    platform::session::ESessionEvent event;
    const char* logLine;
    int eventType; // QEvent::type() of the posted event
    int priority;
    QEvent* (*makeEvent)(); // a new event; Qt takes ownership when posted
};

// The row of the report; null for a value the table does not know.
const SessionNotification* findSessionNotification(platform::session::ESessionEvent event);

} // namespace shell
