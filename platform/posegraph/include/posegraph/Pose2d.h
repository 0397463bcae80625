#pragma once

#include <Eigen/Core>

namespace isam {

// π, the one the pose code uses (the header and its source alike).
inline constexpr double kPi = 3.14159265358979323846;

// Normalises an angle to (-pi, pi].
double normalizeAngle(double angle);

// A planar pose: position (x, y) and heading t in radians, always kept in
// (-pi, pi]. A relative pose (x, y, t) maps a point p of the second frame to
// R(t)·p + (x, y) in the first.
class Pose2d {
public:
    static constexpr int dim = 3;
    static const char* name() { return "Pose2d"; }

    Pose2d() = default;
    // Inline for the common case of a heading already in range: solver
    // steps write the estimates of whole pages through here.
    Pose2d(double x, double y, double t)
        : m_x(x)
        , m_y(y)
        , m_t(t > -kPi && t <= kPi ? t : normalizeAngle(t))
    {
    }
    explicit Pose2d(const Eigen::Vector3d& v);

    double x() const { return m_x; }
    double y() const { return m_y; }
    double t() const { return m_t; }
    Eigen::Vector3d vector() const { return {m_x, m_y, m_t}; }

    // this ⊕ d: the pose d, given in this pose's frame, in the outer frame.
    Pose2d oplus(const Pose2d& d) const;
    // this ⊖ base: this pose expressed in the frame of `base`.
    Pose2d ominus(const Pose2d& base) const;
    Pose2d inverse() const;

    bool operator==(const Pose2d& other) const
    {
        return m_x == other.m_x && m_y == other.m_y && m_t == other.m_t;
    }

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_t = 0.0;
};

} // namespace isam
