/*
 * Shifts a pose's translation by (I - R) t, where R is the rotation by phi and t the transform's
 * translation; opposite signs undo each other.
 */
#include "tracking/match/FrameOrigin.h"

#include <cmath>

namespace Core::Registration::Matching::AreaBased {

Utilities::Types::Basic::pose2 movedBetweenOrigins(const Utilities::Types::Basic::pose2& pose,
    const Utilities::Types::Basic::affine2& transform, double sign)
{
    const double c = std::cos(pose.phi);
    const double s = std::sin(pose.phi);
    // A quarter turn with t = (10, 0) gives (10, -10).
    const double dx = (1.0 - c) * transform.tx + s * transform.ty;
    const double dy = -s * transform.tx + (1.0 - c) * transform.ty;
    return {pose.x + sign * dx, pose.y + sign * dy, pose.phi};
}

} // namespace Core::Registration::Matching::AreaBased
