#pragma once

#include <foundation/pose/CovPose.h>

namespace Core::Registration::QualityTrack {

// A descriptor loop edge resting on few associations.
//
// Over sparse ink or blank paper a loop edge's search window (the graph's
// whole uncertainty between the two frames) holds so few features that a
// handful of chance pairs can pass the plausibility and alignment checks and
// pull a frame pixels, or a fraction of a degree, away from its place. Such an
// edge is taken only when it agrees with where the graph already puts the
// frame, and then with less weight than a well-supported one; refusing every
// weak edge instead would also drop the many right ones that hold rows of a
// well-inked page together.
struct WeakLoopEdge {
    // Fewer associations than this make an edge weak: as many as fast
    // tracking asks of a match searched around a sensor's hint.
    static constexpr int kAssociations = 15;
    // Chi-square with three degrees of freedom at 95 %.
    static constexpr double kLimit = 7.81;

    static bool isWeak(int associations) { return associations < kAssociations; }

    // The squared Mahalanobis distance between the graph's relative pose and
    // the edge's, against the sum of both covariances (both poses of the
    // same frame in the same older frame); 0 when the sum states no
    // uncertainty to judge by, infinite when a pose is not a number.
    static double distance(
        const Utilities::Types::Basic::CovPose& predicted, const Utilities::Types::Basic::CovPose& measured);
    static bool agrees(
        const Utilities::Types::Basic::CovPose& predicted, const Utilities::Types::Basic::CovPose& measured)
    {
        return distance(predicted, measured) <= kLimit;
    }

    // The edge's covariance widened by (kAssociations / associations)²:
    // unchanged for an edge that is not weak.
    static Utilities::Types::Basic::CovMatrix3 widened(
        const Utilities::Types::Basic::CovMatrix3& covariance, int associations);
};

} // namespace Core::Registration::QualityTrack
