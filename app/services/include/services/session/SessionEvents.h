#pragma once

#include <QEvent>

// Changes of the user session and of system power, posted to the program's
// windows so that their reaction runs on the main thread. The events carry
// no data: a receiver tells them apart by comparing QEvent::type() with each
// class's eventType.
namespace pb_utilities {

#define QP_SESSION_EVENT(ClassName)                                                                          \
    class ClassName : public QEvent {                                                                        \
    public:                                                                                                  \
        ClassName()                                                                                          \
            : QEvent(static_cast<QEvent::Type>(eventType))                                                   \
        {                                                                                                    \
        }                                                                                                    \
        static const int eventType;                                                                          \
    };

QP_SESSION_EVENT(LogOnEvent) // the user's session became active
QP_SESSION_EVENT(LogOffEvent) // the user's session resigned active
QP_SESSION_EVENT(SuspendEvent) // the system is about to sleep
QP_SESSION_EVENT(DisconnectEvent) // a session was disconnected
QP_SESSION_EVENT(SessionLockEvent) // the screen was locked
QP_SESSION_EVENT(SessionUnlockEvent) // the screen was unlocked
QP_SESSION_EVENT(ConnectEvent) // a session was connected
QP_SESSION_EVENT(ResumeEvent) // the system has woken
QP_SESSION_EVENT(QuitApplicationEvent) // the application is asked to quit
QP_SESSION_EVENT(DisplayChangeEvent) // the display configuration changed

#undef QP_SESSION_EVENT

} // namespace pb_utilities
