#pragma once

#include "tracking/qualitytrack/GraphImage.h"

#include <foundation/pose/Pose.h>

#include <memory>

namespace Core::Registration::QualityTrack::GraphOptimization {

// An earlier frame that may share part of the page with a query frame.
struct OverlapCandidate {
    std::shared_ptr<GraphImage> image;
    // The query frame's pose in the candidate frame's coordinates.
    Utilities::Types::Basic::pose2 relativePose;
    // The fraction of the frame area that the two frames share.
    double overlap = 0.0;
};

} // namespace Core::Registration::QualityTrack::GraphOptimization
