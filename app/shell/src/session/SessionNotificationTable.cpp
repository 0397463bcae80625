/*
 * Maps each listed session event to its log line, Qt event type, posting priority and a function
 * that creates the Qt event. findSessionNotification searches the table in order, and the caller
 * uses the row to log and post.
 */
#include "shell/session/SessionNotificationTable.h"

#include "services/session/SessionEvents.h"

#include <iterator>

namespace shell {

namespace {

using namespace platform::session;

// Gives the rows a plain function pointer per event class. Each call allocates a new event that
// the caller must post or delete.
template <typename Event> QEvent* make()
{
    return new Event;
}

// Event types are registered during static initialisation of another
// translation unit, so the table is built on first use.
const SessionNotification* table(size_t& count)
{
    using namespace pb_utilities;
    // The static rows outlive every caller, so pointers into them stay valid.
    static const SessionNotification rows[] = {
        {ESessionEvent_Lock, "SCREEN_IS_LOCKED", SessionLockEvent::eventType, Qt::HighEventPriority,
            &make<SessionLockEvent>},
        {ESessionEvent_Unlock, "SCREEN_IS_UNLOCKED", SessionUnlockEvent::eventType, Qt::HighEventPriority,
            &make<SessionUnlockEvent>},
        {ESessionEvent_LogOff, "WTS_CONSOLE_DISCONNECT", LogOffEvent::eventType, Qt::HighEventPriority,
            &make<LogOffEvent>},
        {ESessionEvent_LogOn, "WTS_CONSOLE_CONNECT", LogOnEvent::eventType, Qt::HighEventPriority,
            &make<LogOnEvent>},
        {ESessionEvent_Suspend, "SYSTEM_WILL_SLEEP", SuspendEvent::eventType, Qt::HighEventPriority,
            &make<SuspendEvent>},
        {ESessionEvent_Resume, "SYSTEM_HAS_POWERED_ON", ResumeEvent::eventType, Qt::NormalEventPriority,
            &make<ResumeEvent>},
    };
    count = std::size(rows);
    return rows;
}

} // namespace

// Returns null for an event without a row; callers must check.
const SessionNotification* findSessionNotification(ESessionEvent event)
{
    size_t count = 0;
    const SessionNotification* rows = table(count);
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].event == event)
            return &rows[i];
    }
    return nullptr;
}

} // namespace shell
