#pragma once

#include "tracking/match/FullPoseSolver.h"

#include <foundation/pose/CovPose.h>

#include <memory>

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

// A rigid fit with a covariance attached: what the trackers store as a
// frame's CovPose.
class CovPoseSolverAbstract {
public:
    CovPoseSolverAbstract();
    virtual ~CovPoseSolverAbstract() = default;

    // Fits second onto first (hint (0, 0, 0)) and writes the pose and its
    // covariance. False, outputs untouched, when first holds fewer than two
    // points or the lists differ in length.
    virtual bool solve(const PointList& first, const PointList& second, Utilities::Types::Basic::pose2& pose,
        Utilities::Types::Basic::CovMatrix3& covariance) const = 0;

protected:
    // Shared with copies of the solver; the fit holds no state.
    std::shared_ptr<FullPoseSolver> m_solver;
};

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
