/*
 * Keeps one frame's motion, adds other samples' motions to it on merging, and prints it as a row
 * in header()'s column order.
 */
#include "TrueMotionSample.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace synthesize {

TrueMotionSample::TrueMotionSample(const Utilities::Types::Basic::pose2& motion, std::uint64_t timestamp)
    : m_motion(motion)
{
    m_timestamp = timestamp;
}

float TrueMotionSample::motionMagnitude() const
{
    // Leaves out phi, so a turn on the spot measures zero.
    return static_cast<float>(std::hypot(m_motion.x, m_motion.y));
}

void TrueMotionSample::merge(const std::shared_ptr<SensorDataBase>& other)
{
    // A null or differently typed sample fails the cast and changes nothing.
    if (const auto* o = dynamic_cast<const TrueMotionSample*>(other.get())) {
        m_motion = m_motion + o->m_motion;
        m_timestamp = std::max(m_timestamp, o->m_timestamp);
        m_merged = true;
    }
}

std::string TrueMotionSample::dataLine() const
{
    std::ostringstream line;
    // Keeps the decimal separator a point under any global locale.
    line.imbue(std::locale::classic());
    line << m_id << std::scientific << std::setprecision(12) << ' ' << m_motion.x << ' ' << m_motion.y << ' '
         << m_motion.phi;
    return line.str();
}

} // namespace synthesize
