/*
 * Converts between a packed symmetric 3×3 covariance and full matrices, and derives from it the
 * upper triangular R with RᵀR = C⁻¹. Both functions rely on the element order xx, xy, yy, xphi,
 * yphi, phiphi, so a change to that order has to be made in both.
 */
#include "tracking/qualitytrack/SqrtInformation.h"

#include <Eigen/Cholesky>

#include <cmath>

namespace Core::Registration::QualityTrack::GraphOptimization {

Eigen::Matrix3d sqrtInformation(const Utilities::Types::Basic::CovMatrix3& covariance)
{
    const double xx = covariance.element(0);
    const double xy = covariance.element(1);
    const double yy = covariance.element(2);
    const double xphi = covariance.element(3);
    const double yphi = covariance.element(4);
    const double phiphi = covariance.element(5);

    Eigen::Matrix3d r = Eigen::Matrix3d::Zero();
    constexpr double kDiagonalLimit = 1e-10;
    // Without correlations R is diagonal and holds the inverse standard deviations: variances 4, 1
    // and 0.25 give 0.5, 1 and 2.
    if (std::abs(xy) < kDiagonalLimit && std::abs(xphi) < kDiagonalLimit && std::abs(yphi) < kDiagonalLimit) {
        r(0, 0) = std::sqrt(1.0 / xx);
        r(1, 1) = std::sqrt(1.0 / yy);
        r(2, 2) = std::sqrt(1.0 / phiphi);
        return r;
    }

    Eigen::Matrix3d c;
    c << xx, xy, xphi, xy, yy, yphi, xphi, yphi, phiphi;
    // C = LLᵀ; two triangular solves against the identity give I = C⁻¹,
    // whose own factor I = MMᵀ gives R = Mᵀ.
    const Eigen::Matrix3d information = Eigen::LLT<Eigen::Matrix3d>(c).solve(Eigen::Matrix3d::Identity());
    const Eigen::Matrix3d m = Eigen::LLT<Eigen::Matrix3d>(information).matrixL();
    r = m.transpose();
    return r;
}

Utilities::Types::Basic::CovMatrix3 packCovariance(const Eigen::Matrix3d& matrix)
{
    // Reads the lower triangle and the diagonal; the input is taken as symmetric, and values above
    // the diagonal have no influence.
    Utilities::Types::Basic::CovMatrix3 packed;
    packed.element(0) = matrix(0, 0);
    packed.element(1) = matrix(1, 0);
    packed.element(2) = matrix(1, 1);
    packed.element(3) = matrix(2, 0);
    packed.element(4) = matrix(2, 1);
    packed.element(5) = matrix(2, 2);
    return packed;
}

} // namespace Core::Registration::QualityTrack::GraphOptimization
