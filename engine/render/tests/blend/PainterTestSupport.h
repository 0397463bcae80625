#pragma once

// Frames and projections for the painter tests: live-image pixel (x, y) lands
// on pixel (x, y) of a render target read back with RenderTarget::pixel.

#include "../gl/ShaderRenderTarget.h"

#include "foundation/frame/ImageWithTransform.h"
#include "foundation/frame/SharedIplImage.h"

#include <QMatrix4x4>

#include <cstdint>
#include <functional>

namespace painttest {

using Utilities::Types::Basic::ImageWithTransform;

// Bytes of a frame pixel in the order frames carry them.
struct Bgra {
    std::uint8_t b, g, r, a;
};

inline ImageWithTransform frame(int width, int height, const std::function<Bgra(int x, int y)>& color)
{
    Utilities::Types::Basic::SharedIplImage image
        = Utilities::Types::Basic::SharedIplImage::create(width, height, IPL_DEPTH_8U, 4);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.data() + y * image.bytesPerLine();
        for (int x = 0; x < width; ++x) {
            const Bgra c = color(x, y);
            row[x * 4 + 0] = c.b;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.r;
            row[x * 4 + 3] = c.a;
        }
    }
    return ImageWithTransform(image, Utilities::Types::Basic::affine2::identity(), 1, 0);
}

inline ImageWithTransform frame(int width, int height, Bgra color)
{
    return frame(width, height, [color](int, int) { return color; });
}

inline QMatrix4x4 pixelProjection(int width, int height)
{
    QMatrix4x4 projection;
    projection.ortho(0.f, float(width), 0.f, float(height), -1.f, 1.f);
    return projection;
}

inline bool near(const gltest::Rgba& actual, const gltest::Rgba& expected, int tolerance = 2)
{
    auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)
        && close(actual.a, expected.a);
}

} // namespace painttest
