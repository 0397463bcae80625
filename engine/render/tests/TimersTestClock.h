#pragma once

#include "foundation/clock/MonotonicClock.h"

#include <atomic>
#include <cstdint>

// A monotonic counter that moves only when told to; ticks are microseconds
// (timebase 1000/1), so conversions are exercised too.
class StepClock : public oal::MonotonicClock {
public:
    std::uint64_t ticks() const override { return m_ticks.load(); }
    oal::ClockTimebase timebase() const override { return {1000, 1}; }
    void advanceMs(double ms) { m_ticks += static_cast<std::uint64_t>(ms * 1000.0); }

private:
    std::atomic<std::uint64_t> m_ticks{5000000};
};
