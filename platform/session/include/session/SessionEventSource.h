#pragma once

#include <QString>

#include <functional>

namespace platform {
namespace session {

// The changes of the user's session and of system power that the program
// reacts to by stopping the scanning engine and starting it again.
enum ESessionEvent {
    ESessionEvent_LogOn, // the session became active
    ESessionEvent_LogOff, // the session resigned active
    ESessionEvent_Lock, // the screen was locked
    ESessionEvent_Unlock, // the screen was unlocked
    ESessionEvent_Suspend, // the system is about to sleep
    ESessionEvent_Resume // the system has woken
};

const char* sessionEventName(ESessionEvent event);

// Where session and power events come from. A source reports on the thread
// that started it, one call of the observer per event, in the order the
// platform reported them.
class SessionEventSource {
public:
    using Observer = std::function<void(ESessionEvent)>;

    virtual ~SessionEventSource() = default;

    // Starts reporting to `observer`. False when the platform cannot report
    // (errorString() says why); a started source may be started again with
    // another observer.
    virtual bool start(Observer observer) = 0;
    // Stops reporting; the observer is not called after stop() returns.
    virtual void stop() = 0;
    virtual bool isStarted() const = 0;
    virtual QString errorString() const = 0;
};

} // namespace session
} // namespace platform
