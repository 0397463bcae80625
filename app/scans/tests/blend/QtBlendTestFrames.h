#pragma once

// One-colour 8-bit frames whose transform puts the frame's centre at the
// frame origin with square pixels of a given size (metres); as every frame's
// transform does, it maps a pixel's index to the pixel's centre.

#include "foundation/frame/ImageWithTransform.h"
#include "foundation/frame/SharedIplImage.h"
#include "render/blend/Command.h"

#include <cstdint>

namespace qtblendtest {

using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;
using Utilities::Types::Basic::SharedIplImage;

struct Bgra {
    std::uint8_t b, g, r, a;
};

constexpr double kPixelSize = 0.001;

inline ImageWithTransform frame(
    std::int32_t id, int width = 40, int height = 30, Bgra colour = {0, 0, 255, 255}, int channels = 4)
{
    SharedIplImage image = SharedIplImage::create(width, height, IPL_DEPTH_8U, channels);
    const std::uint8_t bytes[4] = {colour.b, colour.g, colour.r, colour.a};
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.data() + y * image.bytesPerLine();
        for (int x = 0; x < width * channels; ++x)
            row[x] = bytes[x % channels];
    }
    const affine2 t{
        kPixelSize, 0.0, 0.0, kPixelSize, -0.5 * (width - 1) * kPixelSize, -0.5 * (height - 1) * kPixelSize};
    return ImageWithTransform(image, t, id, 0);
}

inline rendering::Command insert(const ImageWithTransform& image, const pose2& relPose)
{
    rendering::Command command;
    command.kind = rendering::Command::EType_InsertImage;
    command.id = image.tagA();
    command.image = image;
    command.pose = relPose;
    return command;
}

inline rendering::Command poses(std::initializer_list<rendering::Command::PoseUpdate> updates,
    rendering::Command::EType kind = rendering::Command::EType_UpdatePoses)
{
    rendering::Command command
        = rendering::Command::poseUpdateBatch(boost::make_shared<rendering::Command::PoseUpdates>(updates));
    command.kind = kind;
    return command;
}

} // namespace qtblendtest
