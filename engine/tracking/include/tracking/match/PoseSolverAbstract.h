#pragma once

#include <foundation/pose/Pose.h>

#include <opencv2/core/types.hpp>

#include <vector>

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

// Corresponding positions of two frames, index by index.
using PointList = std::vector<cv::Point2d>;

// A rigid fit of two point lists: the pose (x, y, phi) that carries the
// second list onto the first, p -> R(phi) p + (x, y).
class PoseSolverAbstract {
public:
    virtual ~PoseSolverAbstract() = default;

    virtual Utilities::Types::Basic::pose2 solve(const PointList& first, const PointList& second,
        const Utilities::Types::Basic::pose2& hint) const = 0;
};

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
