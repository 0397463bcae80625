#pragma once

#include <tracking/match/Association.h>

#include <foundation/pose/CovPose.h>

namespace Core::Registration::FastTrack {

// One association set that passed the fast track's tests, with the pose
// solved from it and where its current-frame features lie.
struct PoseCandidate {
    Utilities::Types::Basic::CovPose pose;
    Matching::FeatureBased::AssociationList associations;
    // Centre of the smallest circle around the current-frame positions.
    double centerX = 0.0;
    double centerY = 0.0;
    // Spread of those positions along x and y.
    double extentX = 0.0;
    double extentY = 0.0;
};

} // namespace Core::Registration::FastTrack
