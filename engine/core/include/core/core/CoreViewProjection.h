#pragma once

#include <render/blend/BlenderAbstract.h>

#include <cstdint>

namespace Core {

// How the live view maps live-image pixels into the view: scales per axis
// and the live-image pixel at the view's centre.
struct ViewProjection {
    double scaleX = 0.0;
    double scaleY = 0.0;
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    // The whole scan no longer fits: the centre follows the newest frame.
    bool zoomOutLimited = false;
};

// The box fills 90 % of the view, within a zoom-in and a zoom-out limit.
// When the zoom-out limit holds, the centre moves from the previous one
// towards the newest frame's outline until it is back in view.
ViewProjection viewProjectionFor(const rendering::BlenderAbstract::PixelBoundingBox& box,
    std::uint32_t viewWidth, std::uint32_t viewHeight,
    const rendering::BlenderAbstract::FrameOutline& outline, std::int32_t previousCentreX,
    std::int32_t previousCentreY);

// Live-image subsampling: the larger of what the texture memory allows for
// a full scan (between 2 and 4; 2 when the memory is unknown, below 1) and
// the camera's resolution over the baker's.
float liveSubsamplingFactorFor(int roiWidth, int roiHeight, int maxImages, std::int64_t availableTextureBytes,
    double pixelSizeMetres, int bakerResolution);

} // namespace Core
