#pragma once

#include "foundation/pose/Pose.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace rendering {

// What the live view shows of one frame for debugging: its poses, two poses
// the tracking posts for it, and whether it is highlighted.
struct DebugItem {
    using Pointer = boost::shared_ptr<DebugItem>;

    Utilities::Types::Basic::pose2 absPose;
    Utilities::Types::Basic::pose2 relPose;
    Utilities::Types::Basic::pose2 debugPoseA;
    Utilities::Types::Basic::pose2 debugPoseB;
    // Frame units (metres) to live-image pixels: (1/a, 0, 0, 1/d, 0, 0) of
    // the frame's pixel-to-frame transform.
    Utilities::Types::Basic::affine2 frameToPixel;
    bool highlightEnabled = false;
    bool highlighted = false;
    std::int32_t id = 0;
};

} // namespace rendering
