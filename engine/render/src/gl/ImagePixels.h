#pragma once

#include "foundation/image/ImageBase.h"

namespace oal::detail {

// Address of the pixel at (0, 0) of an image of any storage kind; null when
// the image has no reachable pixels of its pixel type.
void* firstPixel(core::ImageBase& image);

// Whether a pixel order is one of the plain channel orders (gray, RGB, BGR,
// RGBA, BGRA, two interleaved channels).
inline bool isPlainPixelOrder(std::int32_t order)
{
    return order >= 0 && order <= 5;
}

} // namespace oal::detail
