#pragma once

#include "foundation/image/ImageBase.h"
#include "foundation/image/ImageRawRef.h"

#include <memory>

namespace core {

namespace Detail {
template <typename T, EPixelType P> ImageRawRef<T, P> castToRawRef(ImageBase* source);
}

// A raw view of the same pixels, without conversion:
// - from an ImageRawRef of the same element type: a copy (properties cloned, ROI kept);
// - from an ImageRawManaged or ImageCvMat of the same element type: a new view
//   with full-image ROI and no properties; it does not keep the source alive;
// - anything else (null, other element type, other class) logs "Cannot convert!"
//   and throws core::Exception.
//   auto view = core::image_cast<core::ImageRawRefUChar4>(image);
template <typename Target> Target image_cast(ImageBase* source)
{
    return Detail::castToRawRef<typename Target::Element, Target::kPixelType>(source);
}

template <typename Target> Target image_cast(const std::shared_ptr<ImageBase>& source)
{
    return image_cast<Target>(source.get());
}

} // namespace core
