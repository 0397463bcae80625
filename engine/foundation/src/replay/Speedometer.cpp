#include "foundation/replay/Speedometer.h"

#include <algorithm>
#include <cmath>

namespace Utilities {

Speedometer::Speedometer(double divisor)
    : m_speeds(kSamples, kSamples, 0.0)
    , m_divisor(divisor > 0.0 ? divisor : 1.0)
{
}

void Speedometer::addMotion(Types::Basic::pose2 displacement)
{
    const double speed
        = std::sqrt(displacement.x * displacement.x + displacement.y * displacement.y) / m_divisor;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastSpeed = speed;
    m_speeds.push_back(speed);
}

double Speedometer::getSpeed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    double mean = 0.0;
    for (double sample : m_speeds)
        mean += sample / static_cast<double>(kSamples);
    m_peak = std::max(0.9 * m_peak, mean);
    return m_peak;
}

void Speedometer::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_speeds.assign(kSamples, kSamples, 0.0);
    m_peak = 0.0;
}

} // namespace Utilities
