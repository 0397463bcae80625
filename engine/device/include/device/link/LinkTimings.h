#pragma once

#include <foundation/clock/MonotonicClock.h>

#include <chrono>
#include <cstdint>

namespace device::link {

// Every wait on the device is bounded by one of these.
struct LinkTimings {
    // A request or command the device does not answer frees the link after this.
    std::chrono::milliseconds replyTimeout{5000};
    // A command's wait for its acknowledgement.
    std::chrono::milliseconds ackTimeout{5000};
    // A command's wait for the command slot another command holds.
    std::chrono::milliseconds commandSlotTimeout{5000};
    // start_video and stop_video waiting for the device's answer.
    std::chrono::milliseconds videoSwitchTimeout{5000};
    // Opening the channel.
    std::chrono::milliseconds connectTimeout{10000};
    // Ending a session: the longest wait for its threads.
    std::chrono::milliseconds stopTimeout{15000};
    // Whole seconds without data after which the link counts as lost.
    int silenceLimitSeconds = 5;
};

// The silence rule counts whole seconds of a monotonic clock (the system's
// unless a test hands in its own).
std::int64_t wholeSeconds(const oal::MonotonicClock& clock);

} // namespace device::link
