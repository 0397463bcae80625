/*
 * Composes and inverts planar poses and wraps angles into (-π, π].
 */
#include "posegraph/Pose2d.h"

#include <cmath>

namespace isam {

double normalizeAngle(double angle)
{
    constexpr double twoPi = 2.0 * kPi;
    if (angle > -kPi && angle <= kPi)
        return angle;
    // For 3π, fmod gives 0, the shift gives -π, and the last line returns π. A negative argument
    // gives a negative remainder, hence the correction by one turn.
    double r = std::fmod(angle + kPi, twoPi);
    if (r < 0.0)
        r += twoPi;
    // r in [0, 2pi): shift to [-pi, pi) and fold the lower end onto +pi.
    r -= kPi;
    return r <= -kPi ? kPi : r;
}

Pose2d::Pose2d(const Eigen::Vector3d& v)
    : Pose2d(v.x(), v.y(), v.z())
{
}

Pose2d Pose2d::oplus(const Pose2d& d) const
{
    const double c = std::cos(m_t);
    const double s = std::sin(m_t);
    return {m_x + c * d.m_x - s * d.m_y, m_y + s * d.m_x + c * d.m_y, m_t + d.m_t};
}

// Undoes oplus(): base.oplus(p.ominus(base)) is p, up to rounding and whole turns.
Pose2d Pose2d::ominus(const Pose2d& base) const
{
    const double c = std::cos(base.m_t);
    const double s = std::sin(base.m_t);
    const double dx = m_x - base.m_x;
    const double dy = m_y - base.m_y;
    return {c * dx + s * dy, -s * dx + c * dy, m_t - base.m_t};
}

Pose2d Pose2d::inverse() const
{
    return Pose2d().ominus(*this);
}

} // namespace isam
