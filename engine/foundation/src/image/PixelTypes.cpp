#include "foundation/image/PixelTypes.h"

#include "foundation/image/Exception.h"

namespace core {

std::uint32_t depth(EPixelType pixelType)
{
    switch (static_cast<std::int32_t>(pixelType)) {
    case EPixelType_uchar1:
        return 1;
    case EPixelType_uchar2:
        return 2;
    case EPixelType_uchar3:
        return 3;
    case EPixelType_uchar4:
    case EPixelType_float1:
        return 4;
    case EPixelType_float2:
        return 8;
    case EPixelType_float3:
        return 12;
    case EPixelType_float4:
        return 16;
    case 50:
    case 70:
        return 3;
    default:
        QP_CORE_THROW("Unknown pixel type", "depth");
    }
}

} // namespace core
