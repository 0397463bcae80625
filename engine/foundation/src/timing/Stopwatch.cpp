#include "foundation/timing/Stopwatch.h"

namespace Utilities {

Stopwatch::Stopwatch(bool keepIntervals, const WallClock& clock)
    : m_keepIntervals(keepIntervals)
    , m_clock(&clock)
{
}

double Stopwatch::start()
{
    m_start = m_clock->now();
    return m_start.toSeconds();
}

double Stopwatch::elapsed()
{
    const double seconds = secondsBetween(m_start, m_clock->now());
    if (m_keepIntervals)
        m_intervals.push_back(seconds);
    return seconds;
}

} // namespace Utilities
