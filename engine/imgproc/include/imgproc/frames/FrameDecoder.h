#pragma once

#include "imgproc/frames/CompressedImage.h"

#include <foundation/frame/SharedIplImage.h>

#include <opencv2/core/types.hpp>

namespace Utilities {

// Decodes an encoded frame into an 8-bit four-channel (blue, green, red,
// alpha) image from the image pool: the decoded picture is turned upside
// down first when flipVertically is set, then cut to crop.
//
// Throws std::runtime_error "Image format not supported" for data that does
// not decode to 32-bit RGB or ARGB, and "Crop rectangle outside the decoded
// image" for a crop that does not lie inside the picture; in both cases no
// pooled image is taken. The decode buffer is kept per thread and reused, so
// frames of one size do not allocate pixel memory.
Types::Basic::SharedIplImage decodeToPooledImage(
    const CompressedImage& encoded, const cv::Rect& crop, bool flipVertically);

} // namespace Utilities
