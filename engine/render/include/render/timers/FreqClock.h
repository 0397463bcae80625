#pragma once

#include "foundation/clock/MonotonicClock.h"

#include <cstdint>
#include <memory>

namespace oal {

// A rate of events (frames per second) from the intervals between the last N
// ticks. The window starts as if every interval had been 40 ms, so a new clock
// reports 25 Hz until real ticks have replaced the preset intervals.
// No lock: one object belongs to one thread, or its users lock around it.
class FreqClock {
public:
    static constexpr float kPresetIntervalMs = 40.0f;

    // A window of 0 is taken as 1.
    explicit FreqClock(std::uint32_t window, const MonotonicClock& clock = systemMonotonicClock());
    virtual ~FreqClock();
    FreqClock(const FreqClock&) = delete;
    FreqClock& operator=(const FreqClock&) = delete;

    // Records one event. The first tick only notes the time.
    void tick();
    // Presets the window again; the time of the previous tick is kept, so the
    // next tick measures from it.
    void reset();
    // Events per second: 1000 / mean interval in ms.
    float getFrequency() const;

    std::uint32_t window() const { return m_count; }

private:
    float m_sum;
    std::unique_ptr<float[]> m_samples;
    std::uint32_t m_index = 0;
    std::uint32_t m_count;
    bool m_first = true;
    std::uint64_t m_lastTime = 0;
    const MonotonicClock& m_clock;
};

} // namespace oal
