#pragma once

#include <cstdint>

namespace oal {

// ticks × numerator / denominator = nanoseconds.
struct ClockTimebase {
    std::uint32_t numerator;
    std::uint32_t denominator;
};

// The system's monotonic tick counter and its timebase; tests give their own.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::uint64_t ticks() const = 0;
    // Read afresh at every conversion.
    virtual ClockTimebase timebase() const = 0;
};

// CLOCK_MONOTONIC on Linux: ticks are nanoseconds, the timebase is 1/1.
const MonotonicClock& systemMonotonicClock();

// The current reading of the system counter, for clockElapsedMilliseconds.
std::uint64_t clockNowTicks();

double clockTicksToNanoseconds(std::uint64_t ticks);
std::int64_t clockNowNanoseconds();
std::int64_t clockNowMilliseconds();
// end − start in milliseconds.
float clockElapsedMilliseconds(const std::uint64_t& start, const std::uint64_t& end);

// The same conversions against any counter.
double clockTicksToNanoseconds(std::uint64_t ticks, const MonotonicClock& clock);
std::int64_t clockNowNanoseconds(const MonotonicClock& clock);
std::int64_t clockNowMilliseconds(const MonotonicClock& clock);
float clockElapsedMilliseconds(
    const std::uint64_t& start, const std::uint64_t& end, const MonotonicClock& clock);

} // namespace oal
