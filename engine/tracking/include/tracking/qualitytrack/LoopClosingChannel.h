#pragma once

#include "tracking/qualitytrack/GraphImage.h"

#include <foundation/pose/CovPose.h>

#include <optional>

namespace Core::Registration::QualityTrack {

// The back end's line to the area matcher that closes loops on a thread of
// its own: attempts go out, closed loops come back many passes later. The
// back end is the only caller; implementations hand the work across threads.
class LoopClosingChannel {
public:
    // A cancel range that means every attempt, and also restarts the matcher.
    static constexpr int kEverythingFirst = -42;
    static constexpr int kEverythingLast = 424242;

    struct Closure {
        int firstId = 0;
        int secondId = 0;
        // Pose of the second frame in the first frame's coordinates.
        Utilities::Types::Basic::CovPose relativePose;
        // Centre of the two frames' overlap as a point of the second frame
        // (its frame coordinates, scan units), as PoseGraph::insertEdge
        // takes it.
        double centre[2] = {0.0, 0.0};
    };

    virtual ~LoopClosingChannel() = default;

    // The smallest share of the frame area a candidate must have in common
    // with the frame for an attempt to be worth making.
    virtual double minimumOverlap() const = 0;
    // Asks to register `second` onto the older `first`, starting from guess
    // (second's pose in first's coordinates, with its uncertainty). The
    // images' pixels and features are shared, not copied.
    virtual void requestMatch(const GraphOptimization::GraphImage& first,
        const GraphOptimization::GraphImage& second, const Utilities::Types::Basic::CovPose& guess)
        = 0;
    // Drops the attempts not yet made whose newer frame id lies in
    // [firstId, lastId].
    virtual void cancel(int firstId, int lastId) = 0;
    // The oldest closed loop not yet taken.
    virtual std::optional<Closure> takeClosure() = 0;
    virtual void clearClosures() = 0;
};

} // namespace Core::Registration::QualityTrack
