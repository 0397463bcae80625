#include "foundation/image/ImageCast.h"

#include "foundation/image/ImageCvMat.h"
#include "foundation/image/ImageRawManaged.h"
#include "foundation/logging/BaseLogger.h"

namespace core::Detail {

namespace {

template <typename T, EPixelType P> ImageRawRef<T, P> freshView(Image<T, P>& source)
{
    return ImageRawRef<T, P>(source.pixel(0, 0), source.size(), source.bytesPerLine(), source.colorFormat());
}

} // namespace

template <typename T, EPixelType P> ImageRawRef<T, P> castToRawRef(ImageBase* source)
{
    if (auto* view = dynamic_cast<ImageRawRef<T, P>*>(source))
        return *view;
    if (auto* managed = dynamic_cast<ImageRawManaged<T, P>*>(source))
        return freshView<T, P>(*managed);
    if (auto* mat = dynamic_cast<ImageCvMat<T, P>*>(source))
        return freshView<T, P>(*mat);
    LoggerSingleton::instance().logError("./core/image/image_cast", "Cannot convert!");
    QP_CORE_THROW("Cannot convert!", "cast");
}

template ImageRawRef<uchar1> castToRawRef<uchar1, EPixelType_uchar1>(ImageBase*);
template ImageRawRef<uchar2> castToRawRef<uchar2, EPixelType_uchar2>(ImageBase*);
template ImageRawRef<uchar3> castToRawRef<uchar3, EPixelType_uchar3>(ImageBase*);
template ImageRawRef<uchar4> castToRawRef<uchar4, EPixelType_uchar4>(ImageBase*);
template ImageRawRef<float1> castToRawRef<float1, EPixelType_float1>(ImageBase*);
template ImageRawRef<float2> castToRawRef<float2, EPixelType_float2>(ImageBase*);
template ImageRawRef<float3> castToRawRef<float3, EPixelType_float3>(ImageBase*);
template ImageRawRef<float4> castToRawRef<float4, EPixelType_float4>(ImageBase*);

} // namespace core::Detail
