/*
 * Gives each session event a fixed lower-case name; the switch has no default, so a value outside
 * the listed events leaves it and yields "unknown", never null.
 */
#include "session/SessionEventSource.h"

namespace platform {
namespace session {

const char* sessionEventName(ESessionEvent event)
{
    switch (event) {
    case ESessionEvent_LogOn:
        return "log-on";
    case ESessionEvent_LogOff:
        return "log-off";
    case ESessionEvent_Lock:
        return "lock";
    case ESessionEvent_Unlock:
        return "unlock";
    case ESessionEvent_Suspend:
        return "suspend";
    case ESessionEvent_Resume:
        return "resume";
    }
    return "unknown";
}

} // namespace session
} // namespace platform
