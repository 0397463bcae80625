#pragma once

#include <foundation/pose/Pose.h>

namespace Core::Registration::Matching::AreaBased {

// Two frames' images are registered pixel grid on pixel grid, but a frame's
// pose is that of its frame coordinates, whose origin t (the translation of
// the pixel-to-frame transform) lies off pixel (0, 0): a turn R about one is
// a turn about the other moved by (I - R) t. The sign gives the direction:
// +1 from the grids' pose to the frames', -1 back. Both poses in frame units.
Utilities::Types::Basic::pose2 movedBetweenOrigins(const Utilities::Types::Basic::pose2& pose,
    const Utilities::Types::Basic::affine2& transform, double sign);

} // namespace Core::Registration::Matching::AreaBased
