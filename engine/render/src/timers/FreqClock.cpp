/*
 * Turns the intervals between successive ticks into a rate in hertz, averaged over a ring of the
 * latest m_count intervals; tick keeps a running sum, so getFrequency needs no loop.
 */
#include "render/timers/FreqClock.h"

#include <algorithm>

namespace oal {

FreqClock::FreqClock(std::uint32_t window, const MonotonicClock& clock)
    : m_sum(0.0f)
    , m_count(std::max<std::uint32_t>(window, 1))
    , m_clock(clock)
{
    m_samples.reset(new float[m_count]);
    reset();
}

FreqClock::~FreqClock() = default;

void FreqClock::tick()
{
    const std::uint64_t now = m_clock.ticks();
    if (m_first) {
        m_lastTime = now;
        m_first = false;
        return;
    }
    const float interval = clockElapsedMilliseconds(m_lastTime, now, m_clock);
    m_lastTime = now;
    m_sum = m_sum - m_samples[m_index] + interval;
    m_samples[m_index] = interval;
    m_index = (m_index + 1) % m_count;
}

void FreqClock::reset()
{
    // The last tick time and the ring position are left alone, so the next tick still yields an
    // interval.
    std::fill(m_samples.get(), m_samples.get() + m_count, kPresetIntervalMs);
    m_sum = static_cast<float>(m_count) * kPresetIntervalMs;
}

float FreqClock::getFrequency() const
{
    return 1000.0f / (m_sum / static_cast<float>(m_count));
}

} // namespace oal
