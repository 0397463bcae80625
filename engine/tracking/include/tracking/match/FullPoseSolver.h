#pragma once

#include "tracking/match/PoseSolverAbstract.h"

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

// Closed-form least-squares rotation and translation (no scale) minimising
// sum |first[i] - (R second[i] + t)|^2.
//
// The angle is not wrapped: it lies in (-pi/2, pi/2] or (pi/2, 3pi/2), so a
// turn of -170 degrees comes back as 190 degrees. Fewer than two points give
// the hint back; points that all coincide (no rotation defined) keep the
// hint's angle and log a warning. Lists of different lengths throw
// std::runtime_error.
class FullPoseSolver : public PoseSolverAbstract {
public:
    Utilities::Types::Basic::pose2 solve(const PointList& first, const PointList& second,
        const Utilities::Types::Basic::pose2& hint) const override;
};

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
