/*
 * Gives the camera's pose at a simulator time while a window in its view runs over the page in
 * rows of alternating direction, then back along the same path. The constructor lays out the
 * corners; poseAt turns time into distance, windowAt turns that into the window's centre, and the
 * offset gives the camera's centre. The clock starts with the first poseAt after start(), so
 * finished() depends on poses being asked for.
 */
#include "scanquality/WholePageSweep.h"

#include <algorithm>
#include <cmath>

namespace scanquality {

WholePageSweep::WholePageSweep()
    : WholePageSweep(Parameters{})
{
}

WholePageSweep::WholePageSweep(const Parameters& parameters)
    : m_p(parameters)
{
    // A window 400 wide with overhang 50 on a page 2000 wide moves its centre from 150 to 1850. On
    // a page too narrow for that, max makes both ends equal.
    const double left = m_p.windowWidth / 2 - m_p.overhang;
    const double right = std::max(left, m_p.pageWidth - m_p.windowWidth / 2 + m_p.overhang);
    const double top = m_p.windowHeight / 2 - m_p.overhang;
    const double bottom = std::max(top, m_p.pageHeight - m_p.windowHeight / 2 + m_p.overhang);
    // Height 400 with overlap 0.25 allows 300 between rows; 850 to cover then takes 4 rows, evenly
    // 283.3 apart.
    const double spacing = std::max(1.0, m_p.windowHeight * (1.0 - std::clamp(m_p.rowOverlap, 0.0, 0.9)));
    m_rows = std::max(1, static_cast<int>(std::ceil((bottom - top) / spacing)) + 1);
    const double step = m_rows > 1 ? (bottom - top) / (m_rows - 1) : 0.0;
    for (int row = 0; row < m_rows; ++row) {
        const double y = top + row * step;
        const bool rightward = row % 2 == 0;
        m_corners.push_back({rightward ? left : right, y, 0});
        m_corners.push_back({rightward ? right : left, y, 0});
    }
    for (std::size_t i = 1; i < m_corners.size(); ++i)
        m_length += std::hypot(m_corners[i].x - m_corners[i - 1].x, m_corners[i].y - m_corners[i - 1].y);
}

void WholePageSweep::start(double windowOffsetX, double windowOffsetY)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_p.windowOffsetX = windowOffsetX;
    m_p.windowOffsetY = windowOffsetY;
    m_started = true;
    // A negative origin means that no pose was asked for yet.
    m_origin = -1.0;
    m_latest = 0.0;
}

bool WholePageSweep::finished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started && m_origin >= 0.0 && m_latest >= duration();
}

scannersim::PagePose WholePageSweep::poseAt(double simulatorSeconds) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    double seconds = 0.0;
    if (m_started) {
        if (m_origin < 0.0)
            m_origin = simulatorSeconds;
        seconds = std::max(0.0, simulatorSeconds - m_origin);
        m_latest = std::max(m_latest, seconds);
    }
    // Only the window's way is clamped; the wobble goes on after the end.
    const scannersim::PagePose window = windowAt(std::clamp(seconds, 0.0, duration()) * m_p.speed);
    scannersim::PagePose pose;
    pose.phi = m_p.startAngle + m_p.wobble * std::sin(2 * M_PI * seconds / m_p.wobblePeriod);
    // The camera centre, from where the window's centre must be.
    const double c = std::cos(pose.phi);
    const double s = std::sin(pose.phi);
    pose.x = window.x - (c * m_p.windowOffsetX - s * m_p.windowOffsetY);
    pose.y = window.y - (s * m_p.windowOffsetX + c * m_p.windowOffsetY);
    return pose;
}

scannersim::PagePose WholePageSweep::windowAt(double distance) const
{
    // On a path 600 long, distance 700 is 100 into the way back, so 500.
    if (distance > m_length)
        distance = 2 * m_length - distance;
    scannersim::PagePose window = m_corners.front();
    for (std::size_t i = 1; i < m_corners.size(); ++i) {
        const double leg
            = std::hypot(m_corners[i].x - m_corners[i - 1].x, m_corners[i].y - m_corners[i - 1].y);
        // The last leg takes whatever rounding leaves over.
        if (distance <= leg || i + 1 == m_corners.size()) {
            const double f = leg > 0 ? std::min(1.0, distance / leg) : 0.0;
            window.x = m_corners[i - 1].x + f * (m_corners[i].x - m_corners[i - 1].x);
            window.y = m_corners[i - 1].y + f * (m_corners[i].y - m_corners[i - 1].y);
            break;
        }
        distance -= leg;
    }
    return window;
}

} // namespace scanquality
