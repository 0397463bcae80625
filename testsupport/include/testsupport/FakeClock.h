#pragma once

// Header-only, for the tests of modules that link engine_foundation.

#include "foundation/clock/MonotonicClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace testsupport {

// A monotonic counter that moves only when the test says so: by advance(),
// or by a step at every reading (time that passes each time it is read).
// `timebase` is what one tick is worth (numerator/denominator nanoseconds),
// so a clock counting in other units exercises the conversions too.
class FakeClock : public oal::MonotonicClock {
public:
    explicit FakeClock(std::chrono::nanoseconds start = {}, oal::ClockTimebase timebase = {1, 1})
        : m_timebase(timebase)
        , m_ticks(toTicks(start))
    {
    }

    // A clock that reads `ticks` of that timebase until told otherwise.
    static FakeClock atTicks(std::uint64_t ticks, oal::ClockTimebase timebase)
    {
        return FakeClock(Ticks{ticks}, timebase);
    }

    std::uint64_t ticks() const override { return m_ticks += m_stepTicks.load(); }
    oal::ClockTimebase timebase() const override { return m_timebase; }

    void advance(std::chrono::nanoseconds by) { m_ticks += toTicks(by); }
    // Every later reading first moves the clock on by `by`; zero stops it.
    void stepEveryReading(std::chrono::nanoseconds by) { m_stepTicks = toTicks(by); }

private:
    struct Ticks {
        std::uint64_t count;
    };
    FakeClock(Ticks ticks, oal::ClockTimebase timebase)
        : m_timebase(timebase)
        , m_ticks(ticks.count)
    {
    }

    std::uint64_t toTicks(std::chrono::nanoseconds duration) const
    {
        return static_cast<std::uint64_t>(duration.count()) * m_timebase.denominator / m_timebase.numerator;
    }

    const oal::ClockTimebase m_timebase;
    mutable std::atomic<std::uint64_t> m_ticks;
    std::atomic<std::uint64_t> m_stepTicks{0};
};

} // namespace testsupport
