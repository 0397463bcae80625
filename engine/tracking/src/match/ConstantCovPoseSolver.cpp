/*
 * Solves for the pose between paired points and reports the covariance given at construction,
 * whatever the points are.
 */
#include "tracking/match/ConstantCovPoseSolver.h"

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::pose2;

ConstantCovPoseSolver::ConstantCovPoseSolver(const CovMatrix3& covariance)
    : m_covariance(covariance)
{
}

bool ConstantCovPoseSolver::solve(
    const PointList& first, const PointList& second, pose2& pose, CovMatrix3& covariance) const
{
    // On failure pose and covariance keep their values. Two points are the fewest that fix an
    // angle.
    if (first.size() < 2 || first.size() != second.size())
        return false;
    pose = m_solver->solve(first, second, pose2{});
    covariance = m_covariance;
    return true;
}

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
