#include "foundation/timing/FPSClock.h"

namespace Utilities {

FPSClock::FPSClock(std::uint32_t window, WallClock& clock)
    : m_size(window == 0 ? 1 : window)
    , m_clock(&clock)
{
    reset();
}

FPSClock::~FPSClock() = default;

void FPSClock::tick()
{
    if (m_firstTick) {
        m_lastTick = m_clock->now();
        m_firstTick = false;
        return;
    }
    const double interval = secondsBetween(m_lastTick, m_clock->now());
    if (m_keepIntervals)
        m_intervals.push_back(interval);
    // The next interval starts after this one's bookkeeping.
    m_lastTick = m_clock->now();
    m_sum = m_sum - m_ring[m_index] + interval;
    m_ring[m_index] = interval;
    m_index = (m_index + 1) % m_size;
}

double FPSClock::getFPS() const
{
    if (m_sum == 0.0)
        return 25.0;
    return 1.0 / (m_sum / m_size);
}

void FPSClock::reset()
{
    m_ring.assign(m_size, kPresetInterval);
    m_sum = m_size * kPresetInterval;
}

} // namespace Utilities
