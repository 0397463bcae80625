#include "foundation/image/CvBridge.h"

#include "foundation/image/ImageCvMat.h"
#include "foundation/logging/BaseLogger.h"

#include <opencv2/core.hpp>
#include <opencv2/core/types_c.h>

namespace core {

namespace {

struct CvTypeRow {
    int cvType;
    EPixelType pixelType;
};

constexpr CvTypeRow kCvTypes[] = {
    {CV_8UC1, EPixelType_uchar1},
    {CV_8UC2, EPixelType_uchar2},
    {CV_8UC3, EPixelType_uchar3},
    {CV_8UC4, EPixelType_uchar4},
    {CV_32FC1, EPixelType_float1},
    {CV_32FC2, EPixelType_float2},
    {CV_32FC3, EPixelType_float3},
    {CV_32FC4, EPixelType_float4},
};

bool isElementType(EPixelType pixelType)
{
    return pixelType >= EPixelType_uchar1 && pixelType <= EPixelType_float4;
}

template <typename T>
std::shared_ptr<ImageBase> wrap(const cv::Mat& matrix, EColorFormat colorFormat = EColorFormat_Unset)
{
    return std::make_shared<ImageCvMat<T>>(matrix, colorFormat);
}

template <typename T> cv::Mat matHeaderOver(ImageBase& image)
{
    auto* typed = dynamic_cast<Image<T>*>(&image);
    if (!typed)
        return cv::Mat();
    return cv::Mat(int(image.height()), int(image.width()), cvTypeFromPixelType(image.pixelType()),
        typed->pixel(0, 0), std::size_t(image.bytesPerLine()));
}

} // namespace

namespace Detail {

EColorFormat defaultColorFormat(EPixelType pixelType)
{
    switch (pixelType) {
    case EPixelType_uchar1:
    case EPixelType_float1:
        return EColorFormat_Gray;
    case EPixelType_uchar3:
    case EPixelType_float3:
        return EColorFormat_BGR;
    case EPixelType_uchar4:
    case EPixelType_float4:
        return EColorFormat_BGRA;
    default:
        return EColorFormat_Unset;
    }
}

} // namespace Detail

EPixelType pixelTypeFromCvType(int cvType)
{
    for (const auto& row : kCvTypes)
        if (row.cvType == cvType)
            return row.pixelType;
    return EPixelType_Unsupported;
}

int cvTypeFromPixelType(EPixelType pixelType)
{
    for (const auto& row : kCvTypes)
        if (row.pixelType == pixelType)
            return row.cvType;
    return 0;
}

EPixelType pixelTypeFromDepthChannels(int depth, int channels)
{
    if (channels < 1 || channels > 4)
        return EPixelType_Unsupported;
    if (depth == IPL_DEPTH_8U)
        return EPixelType(EPixelType_uchar1 + channels - 1);
    if (depth == IPL_DEPTH_32F)
        return EPixelType(EPixelType_float1 + channels - 1);
    return EPixelType_Unsupported;
}

void depthChannelsFromPixelType(EPixelType pixelType, int& depth, int& channels)
{
    if (!isElementType(pixelType)) {
        depth = 0;
        channels = 0;
        return;
    }
    const bool isFloat = pixelType >= EPixelType_float1;
    depth = isFloat ? IPL_DEPTH_32F : IPL_DEPTH_8U;
    channels = int(pixelType) - (isFloat ? EPixelType_float1 : EPixelType_uchar1) + 1;
}

std::shared_ptr<ImageBase> createImageCvMatFromMat(const cv::Mat& matrix)
{
    switch (matrix.type()) {
    case CV_8UC1:
        return wrap<uchar1>(matrix);
    case CV_8UC2:
        return wrap<uchar2>(matrix);
    case CV_8UC3:
        return wrap<uchar3>(matrix, EColorFormat_BGR);
    case CV_8UC4:
        return wrap<uchar4>(matrix, EColorFormat_BGRA);
    case CV_32FC1:
        return wrap<float1>(matrix);
    case CV_32FC2:
        return wrap<float2>(matrix);
    case CV_32FC3:
        return wrap<float3>(matrix, EColorFormat_BGR);
    case CV_32FC4:
        return wrap<float4>(matrix, EColorFormat_BGRA);
    case CV_16UC1: {
        cv::Mat converted;
        matrix.convertTo(converted, CV_32FC1, double(1.0f / 65535.0f), 0.0);
        return wrap<float1>(converted, EColorFormat_Gray);
    }
    default:
        QP_CORE_THROW("Unsupported pixel type", "createImageCvMatFromMat");
    }
}

cv::Mat createMatFromImage(const std::shared_ptr<ImageBase>& image)
{
    cv::Mat result;
    if (image) {
        switch (image->pixelType()) {
        case EPixelType_uchar1:
            result = matHeaderOver<uchar1>(*image);
            break;
        case EPixelType_uchar3:
            result = matHeaderOver<uchar3>(*image);
            break;
        case EPixelType_uchar4:
            result = matHeaderOver<uchar4>(*image);
            break;
        default:
            break;
        }
    }
    if (result.empty())
        LoggerSingleton::instance().logError("./core/image/image_cv_mat", "Could not convert!");
    return result;
}

} // namespace core
