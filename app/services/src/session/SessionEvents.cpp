#include "services/session/SessionEvents.h"

namespace pb_utilities {

// One translation unit, so the types are registered in this order during
// static initialisation, before the program entry runs.
const int LogOnEvent::eventType = QEvent::registerEventType();
const int LogOffEvent::eventType = QEvent::registerEventType();
const int SuspendEvent::eventType = QEvent::registerEventType();
const int DisconnectEvent::eventType = QEvent::registerEventType();
const int SessionLockEvent::eventType = QEvent::registerEventType();
const int SessionUnlockEvent::eventType = QEvent::registerEventType();
const int ConnectEvent::eventType = QEvent::registerEventType();
const int ResumeEvent::eventType = QEvent::registerEventType();
const int QuitApplicationEvent::eventType = QEvent::registerEventType();
const int DisplayChangeEvent::eventType = QEvent::registerEventType();

} // namespace pb_utilities
