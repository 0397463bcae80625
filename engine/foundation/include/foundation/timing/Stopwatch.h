#pragma once

#include "foundation/timing/WallClock.h"

#include <vector>

namespace Utilities {

// A start time and every interval measured against it, in wall-clock seconds.
// The application keeps every interval; engine code that times something per
// frame passes keepIntervals = false so the list does not grow for ever.
// Belongs to one thread.
class Stopwatch {
public:
    explicit Stopwatch(bool keepIntervals = true, const WallClock& clock = WallClock::system());

    // Stamps the start time; returns it in seconds.
    double start();
    // Seconds since the latest start (since 1970 when never started); the start
    // does not move, so repeated calls give increasing values.
    double elapsed();
    std::vector<double> intervals() const { return m_intervals; }
    bool isStarted() const { return m_start.seconds != 0 || m_start.microseconds != 0; }

private:
    TimeOfDay m_start;
    std::vector<double> m_intervals;
    bool m_keepIntervals;
    const WallClock* m_clock;
};

} // namespace Utilities
