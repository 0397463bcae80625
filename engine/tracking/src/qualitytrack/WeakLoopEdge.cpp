/*
 * Measures how far two poses lie apart in terms of their summed covariances, as a squared
 * Mahalanobis distance, and inflates the covariance of poses that rest on few associations.
 */
#include "tracking/qualitytrack/WeakLoopEdge.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Core::Registration::QualityTrack {

namespace {

using Utilities::Types::Basic::CovMatrix3;

Eigen::Matrix3d unpacked(const CovMatrix3& c)
{
    Eigen::Matrix3d m;
    m << c.element(0), c.element(1), c.element(3), //
        c.element(1), c.element(2), c.element(4), //
        c.element(3), c.element(4), c.element(5);
    return m;
}

} // namespace

double WeakLoopEdge::distance(
    const Utilities::Types::Basic::CovPose& predicted, const Utilities::Types::Basic::CovPose& measured)
{
    // Wraps the angle to [-π, π]: 3.1 measured against -3.1 predicted gives about -0.083, not 6.2.
    const Eigen::Vector3d difference(measured.pose.x - predicted.pose.x, measured.pose.y - predicted.pose.y,
        std::remainder(measured.pose.phi - predicted.pose.phi, 2.0 * M_PI));
    if (!difference.allFinite())
        return std::numeric_limits<double>::infinity();
    const Eigen::Matrix3d sum = unpacked(predicted.covariance) + unpacked(measured.covariance);
    if (!sum.allFinite())
        return 0.0;
    const Eigen::LDLT<Eigen::Matrix3d> factor(sum);
    // The negated comparison also rejects a NaN pivot, which a plain `<= 0.0` would let through.
    if (factor.info() != Eigen::Success || !factor.isPositive() || !(factor.vectorD().minCoeff() > 0.0))
        return 0.0;
    return difference.dot(factor.solve(difference));
}

CovMatrix3 WeakLoopEdge::widened(const CovMatrix3& covariance, int associations)
{
    if (!isWeak(associations))
        return covariance;
    // A ratio of 2 multiplies the covariance by 4, doubling standard deviations and preserving
    // correlations; max() prevents division by zero.
    const double ratio = static_cast<double>(kAssociations) / std::max(1, associations);
    CovMatrix3 out = covariance;
    for (std::size_t k = 0; k < CovMatrix3::kStorageSize; ++k)
        out.element(k) *= ratio * ratio;
    return out;
}

} // namespace Core::Registration::QualityTrack
