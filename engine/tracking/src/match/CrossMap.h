#pragma once

#include <foundation/pose/Pose.h>

#include <cmath>
#include <limits>

namespace Core::Registration::Matching::FeatureBased {

using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::pose2;

inline affine2 compose(const affine2& outer, const affine2& inner)
{
    return affine2{outer.a00 * inner.a00 + outer.a01 * inner.a10,
        outer.a00 * inner.a01 + outer.a01 * inner.a11, outer.a10 * inner.a00 + outer.a11 * inner.a10,
        outer.a10 * inner.a01 + outer.a11 * inner.a11, outer.a00 * inner.tx + outer.a01 * inner.ty + outer.tx,
        outer.a10 * inner.tx + outer.a11 * inner.ty + outer.ty};
}

// A singular map has no inverse; its "inverse" maps everything to
// not-a-number, which no inside-the-image test accepts.
inline affine2 invert(const affine2& t)
{
    const double det = t.a00 * t.a11 - t.a01 * t.a10;
    if (det == 0.0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return affine2{nan, nan, nan, nan, nan, nan};
    }
    affine2 r{t.a11 / det, -t.a01 / det, -t.a10 / det, t.a00 / det, 0.0, 0.0};
    r.tx = -(r.a00 * t.tx + r.a01 * t.ty);
    r.ty = -(r.a10 * t.tx + r.a11 * t.ty);
    return r;
}

inline void apply(const affine2& t, double x, double y, double& u, double& v)
{
    u = t.a00 * x + t.a01 * y + t.tx;
    v = t.a10 * x + t.a11 * y + t.ty;
}

// Pixel maps between two frames whose frame coordinates the pose relates
// (second -> first); both frames share the pixel-to-frame transform.
struct CrossMap {
    affine2 firstToSecond;
    affine2 secondToFirst;

    CrossMap(const pose2& pose, const affine2& pixelToFrame)
    {
        const affine2 frameToPixel = invert(pixelToFrame);
        const affine2 motion = Utilities::Types::Basic::poseToTransform(pose);
        secondToFirst = compose(frameToPixel, compose(motion, pixelToFrame));
        firstToSecond = compose(frameToPixel, compose(invert(motion), pixelToFrame));
    }
};

// Inside [border, width - border) x [border, height - border).
inline bool insideBorder(double x, double y, int width, int height, int border)
{
    return border <= x && x < width - border && border <= y && y < height - border;
}

} // namespace Core::Registration::Matching::FeatureBased
