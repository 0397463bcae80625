/*
 * Takes the pose from the wrapped solver and pairs it with a preset covariance, in which only
 * element 5, the turn's variance, follows from how widely the second list's points spread.
 */
#include "tracking/match/VariableCovPoseSolver.h"

#include <algorithm>
#include <cmath>

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::pose2;

VariableCovPoseSolver::VariableCovPoseSolver(const CovMatrix3& covariance, double scale)
    : m_covariance(covariance)
    , m_scale(scale)
{
}

bool VariableCovPoseSolver::solve(
    const PointList& first, const PointList& second, pose2& pose, CovMatrix3& covariance) const
{
    if (first.size() < 2 || first.size() != second.size())
        return false;
    pose = m_solver->solve(first, second, pose2{});
    covariance = m_covariance;
    covariance.element(5) = angularVariance(second);
    return true;
}

double VariableCovPoseSolver::angularVariance(const PointList& points) const
{
    double minX = 2147483647.0;
    double minY = 2147483647.0;
    double maxX = -2147483648.0;
    double maxY = -2147483648.0;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double extent = std::max(maxY - minY, maxX - minX);
    // Wider spread means a surer turn: with scale 1, an extent of 200 gives half of atan(0.01),
    // about 0.005 rad. Should all points coincide, the division by zero gives infinity, and atan
    // holds the deviation to pi/4.
    const double deviation = 0.5 * std::atan(2.0 / (extent / m_scale));
    return deviation * deviation;
}

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
