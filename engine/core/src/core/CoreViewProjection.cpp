/*
 * Computes the scale and centre that map image pixels to clip space, and a subsampling factor for
 * the live image. The scale first fits the whole box, then is held between a zoom-in and a
 * zoom-out limit. Which limit applied decides the centre: the middle of the box while it fits,
 * otherwise the previous centre, shifted to keep the newest frame in view.
 */
#include "core/core/CoreViewProjection.h"

#include <algorithm>
#include <cmath>

namespace Core {

namespace {

// Clip space is 2 wide, so 1.8 fills 90 percent of it.
constexpr double kFill = 1.8;
constexpr double kZoomInLimit = 0.001;
constexpr double kZoomOutLimit = 0.000213324;
constexpr double kVisibleHalf = 0.9;

// Among the corners' offsets from the centre along one axis, the largest
// in magnitude; on equal magnitudes the later corner.
double farthestOffset(const std::vector<cv::Point>& corners, std::int32_t centre, bool xAxis)
{
    double best = 0.0;
    for (const cv::Point& corner : corners) {
        const double offset = (xAxis ? corner.x : corner.y) - centre;
        if (std::abs(offset) >= std::abs(best)) {
            best = offset;
        }
    }
    return best;
}

std::int32_t follow(std::int32_t centre, double offset, double scale, std::uint32_t viewSize)
{
    const double excess = std::abs(offset * scale) - kVisibleHalf;
    if (excess <= 0.0) {
        return centre;
    }
    const auto step = static_cast<std::int32_t>(excess * viewSize);
    return offset < 0 ? centre - step : centre + step;
}

} // namespace

ViewProjection viewProjectionFor(const rendering::BlenderAbstract::PixelBoundingBox& box,
    std::uint32_t viewWidth, std::uint32_t viewHeight,
    const rendering::BlenderAbstract::FrameOutline& outline, std::int32_t previousCentreX,
    std::int32_t previousCentreY)
{
    const std::int32_t x0 = box.minX;
    const std::int32_t y0 = box.minY;
    const std::int32_t x1 = box.maxX - 1;
    const std::int32_t y1 = box.maxY - 1;
    const double w = std::max(1, box.maxX - box.minX);
    const double h = std::max(1, box.maxY - box.minY);
    const double aspect = viewHeight == 0 ? 1.0 : static_cast<double>(viewWidth) / viewHeight;

    ViewProjection view;
    view.scaleX = kFill / w;
    view.scaleY = kFill / h;
    // Only one scale is ever reduced, so the box still fits and pixels stay square. A 2000 x 1000
    // box in a square view starts at 0.0009 and 0.0018; the second is halved to 0.0009.
    if (aspect <= w / h) {
        view.scaleY *= aspect / (w / h);
    } else {
        view.scaleX *= (w / h) / aspect;
    }

    // Both scales shrink by the same factor, which keeps pixels square while a small box stays
    // small.
    if (view.scaleX > kZoomInLimit * aspect) {
        view.scaleY *= kZoomInLimit * aspect / view.scaleX;
        view.scaleX = kZoomInLimit * aspect;
    }
    if (view.scaleY > kZoomInLimit) {
        view.scaleX *= kZoomInLimit / view.scaleY;
        view.scaleY = kZoomInLimit;
    }

    // Raising the scale means the box no longer fits, so the flag switches the centring below. In
    // a square view this starts at box widths of about 8438 pixels.
    if (view.scaleX < kZoomOutLimit) {
        const double k = kZoomOutLimit / view.scaleX;
        view.scaleX *= k;
        view.scaleY *= k;
        view.zoomOutLimited = true;
    }
    if (view.scaleY < kZoomOutLimit / aspect) {
        const double k = kZoomOutLimit / aspect / view.scaleY;
        view.scaleX *= k;
        view.scaleY *= k;
        view.zoomOutLimited = true;
    }

    if (!view.zoomOutLimited) {
        view.centreX = (x0 + x1) / 2;
        view.centreY = (y0 + y1) / 2;
        return view;
    }
    view.centreX = previousCentreX;
    view.centreY = previousCentreY;
    if (!outline.isEmpty()) {
        const double dx = farthestOffset(outline.corners, previousCentreX, true);
        const double dy = farthestOffset(outline.corners, previousCentreY, false);
        view.centreX = follow(previousCentreX, dx, view.scaleX, viewWidth);
        view.centreY = follow(previousCentreY, dy, view.scaleY, viewHeight);
    }
    return view;
}

float liveSubsamplingFactorFor(int roiWidth, int roiHeight, int maxImages, std::int64_t availableTextureBytes,
    double pixelSizeMetres, int bakerResolution)
{
    double memoryFactor = 2.0;
    if (availableTextureBytes > 0) {
        const double scanBytes = static_cast<double>(roiWidth) * roiHeight * maxImages * 4.0;
        // The square root spreads the byte ratio over two axes: ten times too many bytes gives
        // about 3.16.
        memoryFactor = std::clamp(std::sqrt(scanBytes / (0.8 * availableTextureBytes)), 2.0, 4.0);
    }
    double resolutionFactor = 0.0;
    if (pixelSizeMetres > 0.0 && bakerResolution > 0) {
        // Metres become inches per pixel: 0.0000635 m is 0.0025 inch, or 400 dpi, and a baker at
        // 100 dpi gives factor 4. This part has no upper clamp.
        const double cameraDpi = 1.0 / (pixelSizeMetres * 100.0 / 2.54);
        resolutionFactor = cameraDpi / bakerResolution;
    }
    return static_cast<float>(std::max(memoryFactor, resolutionFactor));
}

} // namespace Core
