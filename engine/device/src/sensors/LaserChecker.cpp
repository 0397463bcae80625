#include "device/sensors/LaserChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Hal {

namespace {

using History = boost::circular_buffer<std::int32_t>;

std::int32_t minAbs(const History& h)
{
    std::int32_t result = std::abs(h[0]);
    for (std::size_t k = 1; k < h.size(); ++k)
        result = std::min(result, std::abs(h[k]));
    return result;
}

std::int32_t maxAbs(const History& h)
{
    std::int32_t result = std::abs(h[0]);
    for (std::size_t k = 1; k < h.size(); ++k)
        result = std::max(result, std::abs(h[k]));
    return result;
}

// Smallest and largest absolute difference of consecutive readings.
std::int64_t step(const History& h, std::size_t k)
{
    const std::int64_t d = std::int64_t(h[k]) - h[k - 1];
    return d < 0 ? -d : d;
}

std::int64_t minStep(const History& h)
{
    std::int64_t result = step(h, 1);
    for (std::size_t k = 2; k < h.size(); ++k)
        result = std::min(result, step(h, k));
    return result;
}

std::int64_t maxStep(const History& h)
{
    std::int64_t result = step(h, 1);
    for (std::size_t k = 2; k < h.size(); ++k)
        result = std::max(result, step(h, k));
    return result;
}

// Readings are whole counts; truncated toward zero into the histories.
std::int32_t truncated(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return value > 0 ? 2147483647 : -2147483647;
    return std::int32_t(value);
}

} // namespace

LaserCheckerBase::LaserCheckerBase(std::shared_ptr<LaserStuckFlags> flags)
    : m_flags(flags ? std::move(flags) : std::make_shared<LaserStuckFlags>())
{
}

LaserCheckerBase::LaserCheckerBase(LaserStuckFlags& flags)
    : LaserCheckerBase(std::shared_ptr<LaserStuckFlags>(std::shared_ptr<void>(), &flags))
{
}

std::int32_t LaserCheckerBase::flagBits() const
{
    return (m_flags->laser1Stuck ? EStuckBit_FirstLaser : 0)
        | (m_flags->laser2Stuck ? EStuckBit_SecondLaser : 0);
}

bool LaserCheckerBase::stuckAfter(
    bool stuck, const History& ownX, const History& ownY, const History& otherX, const History& otherY)
{
    if (stuck)
        return minAbs(ownX) <= 8 && minAbs(ownY) <= 8;
    const bool idle = maxAbs(ownX) <= 3 && maxStep(ownX) <= 1 && maxAbs(ownY) <= 3 && maxStep(ownY) <= 1;
    const bool otherQuiet = minAbs(otherX) <= 12 && minStep(otherY) <= 6;
    return idle && !otherQuiet;
}

std::int32_t LaserCheckerBase::updateStuckState(double ax, double ay, double bx, double by)
{
    m_laser1XHistory.push_back(truncated(ax));
    m_laser2XHistory.push_back(truncated(bx));
    m_laser1YHistory.push_back(truncated(ay));
    m_laser2YHistory.push_back(truncated(by));
    if (!m_laser1XHistory.full())
        return flagBits();

    m_flags->laser1Stuck = stuckAfter(
        m_flags->laser1Stuck, m_laser1XHistory, m_laser1YHistory, m_laser2XHistory, m_laser2YHistory);
    m_flags->laser2Stuck = stuckAfter(
        m_flags->laser2Stuck, m_laser2XHistory, m_laser2YHistory, m_laser1XHistory, m_laser1YHistory);
    return flagBits();
}

LaserCheckerGeometric::LaserCheckerGeometric(double threshold, std::shared_ptr<LaserStuckFlags> flags)
    : LaserCheckerBase(std::move(flags))
    , m_threshold(threshold)
{
}

LaserCheckerGeometric::LaserCheckerGeometric(double threshold, LaserStuckFlags& flags)
    : LaserCheckerBase(flags)
    , m_threshold(threshold)
{
}

void LaserCheckerGeometric::setGeometry(double leftX, double leftY, double rightX, double rightY)
{
    const float dx = float(rightX - leftX);
    const float dy = float(rightY - leftY);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        m_axisX = dx / length;
        m_axisY = dy / length;
    } else {
        m_axisX = 0.0f;
        m_axisY = 0.0f;
    }
}

bool LaserCheckerGeometric::check(double ax, double ay, double bx, double by) const
{
    const float fax = float(ax), fay = float(ay), fbx = float(bx), fby = float(by);
    const float lengthA = std::sqrt(fax * fax + fay * fay);
    const float lengthB = std::sqrt(fbx * fbx + fby * fby);
    // Motions of a count or two are too small to judge.
    if (lengthA > 0.0f && lengthA <= 2.0f && lengthB > 0.0f && lengthB <= 2.0f)
        return true;
    const float d = std::fabs((fax * m_axisX + fay * m_axisY) - (fbx * m_axisX + fby * m_axisY));
    const float m = std::max(lengthA, lengthB);
    return (m > 0.0f && double(d / m) <= m_threshold) || d <= 3.0f;
}

} // namespace Hal
