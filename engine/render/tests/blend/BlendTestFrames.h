#pragma once

// Frames for the baker and blender tests: 8-bit BGRA frames of one colour
// whose pixel-to-frame transform has a given pixel size and puts the frame's
// centre at the frame origin, so that a pose places the centre.

#include "foundation/frame/ImageWithTransform.h"
#include "foundation/frame/SharedIplImage.h"

#include <cstdint>

namespace blendtest {

using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::SharedIplImage;

struct Bgra {
    std::uint8_t b, g, r, a;
};

inline affine2 centredTransform(int width, int height, double pixelSize)
{
    return affine2{pixelSize, 0.0, 0.0, pixelSize, -0.5 * width * pixelSize, -0.5 * height * pixelSize};
}

inline ImageWithTransform frame(
    int width, int height, Bgra color, double pixelSize, std::int32_t id, int channels = 4)
{
    SharedIplImage image = SharedIplImage::create(width, height, IPL_DEPTH_8U, channels);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.data() + y * image.bytesPerLine();
        for (int x = 0; x < width; ++x) {
            const std::uint8_t bytes[4] = {color.b, color.g, color.r, color.a};
            for (int c = 0; c < channels; ++c)
                row[x * channels + c] = bytes[c];
        }
    }
    return ImageWithTransform(image, centredTransform(width, height, pixelSize), id, 0);
}

} // namespace blendtest
