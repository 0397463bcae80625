#include "scannersim/SweepPath.h"

#include <algorithm>
#include <cmath>

namespace scannersim {

SerpentineSweep::SerpentineSweep()
    : SerpentineSweep(Parameters{})
{
}

SerpentineSweep::SerpentineSweep(const Parameters& parameters)
    : m_p(parameters)
{
}

PagePose SerpentineSweep::poseAt(double seconds) const
{
    const double rowLength = std::max(1.0, m_p.pageWidth - 2 * m_p.margin);
    const double drop = m_p.rowSpacing;
    const double rows = std::max(1.0, std::floor((m_p.pageHeight - 2 * m_p.margin) / drop));
    // One lap runs every row down and back up again.
    const double leg = rowLength + drop;
    const double lap = 2 * rows * leg;
    double distance = std::fmod(std::max(0.0, seconds) * m_p.speed, lap);
    const bool returning = distance >= lap / 2;
    if (returning)
        distance = lap - distance;
    const double row = std::floor(distance / leg);
    const double along = distance - row * leg;
    PagePose pose;
    const bool rightward = static_cast<long>(row) % 2 == 0;
    if (along < rowLength) {
        pose.x = m_p.margin + (rightward ? along : rowLength - along);
        pose.y = m_p.margin + row * drop;
    } else {
        pose.x = m_p.margin + (rightward ? rowLength : 0);
        pose.y = m_p.margin + row * drop + (along - rowLength);
    }
    pose.phi = m_p.wobble * std::sin(2 * M_PI * seconds / m_p.wobblePeriod);
    return pose;
}

} // namespace scannersim
