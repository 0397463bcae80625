#pragma once

#include <foundation/pose/Pose.h>

#include <limits>

namespace Core::Registration::FastTrack {

// Inverse of a pixel-to-frame map. A singular map has none: every entry of
// the result is not-a-number, which no inside-the-image test accepts.
inline Utilities::Types::Basic::affine2 invert(const Utilities::Types::Basic::affine2& t)
{
    const double det = t.a00 * t.a11 - t.a01 * t.a10;
    if (det == 0.0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    Utilities::Types::Basic::affine2 r{t.a11 / det, -t.a01 / det, -t.a10 / det, t.a00 / det, 0.0, 0.0};
    r.tx = -(r.a00 * t.tx + r.a01 * t.ty);
    r.ty = -(r.a10 * t.tx + r.a11 * t.ty);
    return r;
}

} // namespace Core::Registration::FastTrack
