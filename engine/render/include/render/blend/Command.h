#pragma once

#include "foundation/frame/ImageWithTransform.h"
#include "foundation/pose/Pose.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <set>
#include <vector>

namespace rendering {

// A request posted to a blender's queue by the engine threads and applied
// later on the thread that owns the blender's drawing context. Commands are
// copied into the queue by value; the pixel buffer, the pose-update batch and
// the highlight set are shared, so producers must not change them after
// posting. One record serves every kind; the fields a kind does not use stay
// at their defaults.
struct Command {
    // The numbers are part of the contract between producers and blenders.
    enum EType : std::int32_t {
        // Paste `image` (frame number `id`), placed by `pose` relative to the
        // previously inserted frame.
        EType_InsertImage = 0,
        // Set the absolute pose of frame `id` to `updatePose`.
        EType_UpdatePose = 1,
        // Apply the batch of absolute poses in `poseUpdates`.
        EType_UpdatePoses = 2,
        // Handled exactly like EType_UpdatePoses.
        EType_UpdatePosesAlt = 3,
        // `id` >= 1: remove that frame; `id` <= 0: remove the last -id frames.
        EType_Remove = 4,
        // Highlight the frames in `highlightIds`, clear the mark on all others.
        EType_Highlight = 5,
        // Show `debugPoseA` and `debugPoseB` in the debug item of frame `id`.
        EType_DebugInfo = 6
    };

    // One optimised frame pose of a batch; batches list frames in ascending id.
    struct PoseUpdate {
        std::uint64_t id = 0;
        double x = 0.0;
        double y = 0.0;
        double phi = 0.0;
        // Rides along for the producer's own bookkeeping; blenders do not read it.
        std::int32_t tag = 0;
    };

    using PoseUpdates = std::vector<PoseUpdate>;
    using HighlightIds = std::set<std::int32_t>;

    // Frame number (insert, debug info), first id of a pose batch (-1 for an
    // empty batch), removal argument, 0 for a highlight set.
    std::int32_t id = 0;
    // Capture time of an inserted frame; carried, not interpreted.
    std::uint64_t timestamp = 0;
    EType kind = EType_InsertImage;
    Utilities::Types::Basic::ImageWithTransform image;
    Utilities::Types::Basic::pose2 pose;
    Utilities::Types::Basic::pose2 debugPoseA;
    Utilities::Types::Basic::pose2 debugPoseB;
    Utilities::Types::Basic::pose2 updatePose;
    boost::shared_ptr<PoseUpdates> poseUpdates;
    // Second tag of an inserted frame, or the tag of a batch's first update.
    std::int32_t tag = 0;
    boost::shared_ptr<HighlightIds> highlightIds;

    // A batch of absolute poses; the command's id and tag come from the first
    // update (-1 and 0 for an empty or missing batch).
    static Command poseUpdateBatch(const boost::shared_ptr<PoseUpdates>& updates);
    // A highlight set.
    static Command highlight(const boost::shared_ptr<HighlightIds>& ids);
};

} // namespace rendering
