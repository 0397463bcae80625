#pragma once

#include "foundation/pose/CovPose.h"

#include <Eigen/Core>

namespace Core::Registration::QualityTrack::GraphOptimization {

// The square-root information R of a measurement covariance C: an upper
// triangular 3×3 matrix with RᵀR = C⁻¹, the weight of a pose-graph factor.
// Off-diagonal entries all below 1e-10 in magnitude count as a diagonal
// covariance. Positive definiteness is not checked: a covariance that is not
// yields whatever the factorisation gives.
Eigen::Matrix3d sqrtInformation(const Utilities::Types::Basic::CovMatrix3& covariance);

// The packed covariance of a dense symmetric 3×3 matrix (lower triangle).
Utilities::Types::Basic::CovMatrix3 packCovariance(const Eigen::Matrix3d& matrix);

} // namespace Core::Registration::QualityTrack::GraphOptimization
