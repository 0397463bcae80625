/*
 * Turns the poses of one or two nodes into errors and Jacobians for the optimiser. The base
 * class's error() and chi2() read the poses stored in the nodes, while the overloads that take a
 * pose array work at the poses the caller supplies. Both derived classes return unweighted
 * results, so the square-root information has to be applied afterwards.
 */
#include "posegraph/Factor.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace isam {

namespace {
std::atomic<int> g_nextFactorId{0};
}

Factor::Factor(NodeT<Pose2d>* first, NodeT<Pose2d>* second, const Eigen::Matrix3d& sqrtInformation)
    : m_id(g_nextFactorId.fetch_add(1, std::memory_order_relaxed))
    , m_numNodes(second ? 2 : 1)
    , m_nodes{first, second}
    , m_sqrtInformation(sqrtInformation)
{
    if (!first)
        throw std::invalid_argument("factor without a node");
}

Eigen::Vector3d Factor::error() const
{
    // The second entry is null for a one-node factor, so an override may read poses[1] only if it
    // has two nodes.
    std::array<const Pose2d*, 2> poses{&m_nodes[0]->value(), m_nodes[1] ? &m_nodes[1]->value() : nullptr};
    return error(poses.data());
}

double Factor::chi2() const
{
    return (m_sqrtInformation * error()).squaredNorm();
}

Pose2d_Factor::Pose2d_Factor(NodeT<Pose2d>* pose, const Pose2d& prior, const Eigen::Matrix3d& sqrtInformation)
    : Factor(pose, nullptr, sqrtInformation)
    , m_prior(prior)
{
}

Eigen::Vector3d Pose2d_Factor::error(const Pose2d* const* poses) const
{
    const Pose2d& p = *poses[0];
    // The angle difference is wrapped: 3.1 against a prior of -3.1 gives about -0.083, not 6.2.
    return {p.x() - m_prior.x(), p.y() - m_prior.y(), normalizeAngle(p.t() - m_prior.t())};
}

Eigen::Vector3d Pose2d_Factor::linearize(const Pose2d* const* poses, Eigen::Matrix3d* jacobians) const
{
    jacobians[0].setIdentity();
    return error(poses);
}

Pose2d_Pose2d_Factor::Pose2d_Pose2d_Factor(
    NodeT<Pose2d>* pose1, NodeT<Pose2d>* pose2, const Pose2d& measure, const Eigen::Matrix3d& sqrtInformation)
    : Factor(pose1, pose2, sqrtInformation)
    , m_measure(measure)
{
    if (!pose2)
        throw std::invalid_argument("relative factor without its second node");
}

Eigen::Vector3d Pose2d_Pose2d_Factor::error(const Pose2d* const* poses) const
{
    const Pose2d& a = *poses[0];
    const Pose2d& b = *poses[1];
    const double c = std::cos(a.t());
    const double s = std::sin(a.t());
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    return {c * dx + s * dy - m_measure.x(), -s * dx + c * dy - m_measure.y(),
        normalizeAngle(b.t() - a.t() - m_measure.t())};
}

Eigen::Vector3d Pose2d_Pose2d_Factor::linearize(const Pose2d* const* poses, Eigen::Matrix3d* jacobians) const
{
    const Pose2d& a = *poses[0];
    const Pose2d& b = *poses[1];
    const double c = std::cos(a.t());
    const double s = std::sin(a.t());
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // e = R(ta)ᵀ·(tb - ta) - m, angle tb - ta - mt.
    Eigen::Matrix3d& ja = jacobians[0];
    // The third column is the derivative by a's angle. At ta = 0, dx = 2, dy = 1 it is (1, -2,
    // -1).
    ja << -c, -s, -s * dx + c * dy, //
        s, -c, -c * dx - s * dy, //
        0.0, 0.0, -1.0;
    Eigen::Matrix3d& jb = jacobians[1];
    jb << c, s, 0.0, //
        -s, c, 0.0, //
        0.0, 0.0, 1.0;
    // Same expression as in error(), reusing c, s, dx and dy; the two must change together.
    return {c * dx + s * dy - m_measure.x(), -s * dx + c * dy - m_measure.y(),
        normalizeAngle(b.t() - a.t() - m_measure.t())};
}

} // namespace isam
