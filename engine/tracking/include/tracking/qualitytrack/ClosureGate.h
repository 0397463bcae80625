#pragma once

#include <foundation/pose/CovPose.h>

namespace Core::Registration::QualityTrack {

// Whether a loop-closing match agrees with what the pose graph predicted.
//
// The test is on the turn, the one part of the two poses that does not
// depend on the point they are taken about (the graph's prediction is about
// the frame's origin, the match about the point where it acts): the
// difference of the angles against the sum of both angular variances, a
// squared Mahalanobis distance with one degree of freedom. A match beyond
// the gate measured something else than the predicted overlap, however sure
// it is of itself. Without any stated uncertainty there is nothing to judge
// by and the match passes.
struct ClosureGate {
    // Chi-square with one degree of freedom at 99.9 %.
    static constexpr double kLimit = 10.83;

    // The squared distance; 0 when it cannot be judged.
    static double distance(
        const Utilities::Types::Basic::CovPose& predicted, const Utilities::Types::Basic::CovPose& measured);
    static bool agrees(
        const Utilities::Types::Basic::CovPose& predicted, const Utilities::Types::Basic::CovPose& measured)
    {
        return distance(predicted, measured) <= kLimit;
    }
};

} // namespace Core::Registration::QualityTrack
