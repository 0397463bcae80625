/*
 * Maps the runtime pixel type of an image to the matching typed image class and returns the
 * address of its first pixel.
 */
#include "ImagePixels.h"

#include "render/gl/Texture2D.h"

namespace oal::detail {

namespace {
template <typename T> void* pixelsOf(core::ImageBase& image)
{
    // The cast is checked because the reported pixel type alone does not prove the storage class;
    // a mismatch yields null instead of a wrong pointer.
    auto* typed = dynamic_cast<core::Image<T>*>(&image);
    return typed ? static_cast<void*>(typed->pixel(0, 0)) : nullptr;
}
} // namespace

void* firstPixel(core::ImageBase& image)
{
    switch (image.pixelType()) {
    case core::EPixelType_uchar1:
        return pixelsOf<core::uchar1>(image);
    case core::EPixelType_uchar2:
        return pixelsOf<core::uchar2>(image);
    case core::EPixelType_uchar3:
        return pixelsOf<core::uchar3>(image);
    case core::EPixelType_uchar4:
        return pixelsOf<core::uchar4>(image);
    case core::EPixelType_float1:
        return pixelsOf<core::float1>(image);
    case core::EPixelType_float2:
        return pixelsOf<core::float2>(image);
    case core::EPixelType_float3:
        return pixelsOf<core::float3>(image);
    case core::EPixelType_float4:
        return pixelsOf<core::float4>(image);
    default:
        // Reached only for pixel types outside the eight above.
        if (auto* planes = dynamic_cast<TwoPlaneImage*>(&image))
            return planes->firstPlaneData();
        return nullptr;
    }
}

} // namespace oal::detail
