/*
 * Adds features, a gray image and labels to a pipeline frame, and smooths the gray image in place
 * at most once, on request.
 */
#include "imgproc/frames/FeatureImage.h"

#include "imgproc/processing/Smoothing.h"

#include <cstdio>

namespace Core::CoreTypes {

using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::ImageWithTransform;

FeatureImage::FeatureImage(const ImageWithTransform& image, const CovPose& pose, std::int32_t poseLabel,
    std::int32_t frameNumber, std::uint64_t timestamp, std::int32_t auxLabel, std::int32_t hintKind,
    const std::shared_ptr<PointFeatureList>& features, const ImageWithTransform& grayImage)
    : PipelineImage(image, pose, frameNumber, timestamp)
    , m_features(features)
    , m_grayImage(grayImage)
    , m_poseLabel(poseLabel)
    , m_auxLabel(auxLabel)
    , m_hintKind(hintKind)
{
}

void FeatureImage::smoothGrayImage()
{
    if (m_graySmoothed)
        return;
    const auto& gray = m_grayImage.image();
    const int width = gray.width();
    // Widths must be multiples of 8 and at least 25, so 32 is the smallest accepted. A refused
    // image stays unmarked, and a further call prints the message again.
    if (!gray || width % 8 != 0 || width < 25) {
        std::fputs("-- IMPORTANT -- FeatureImage::smoothGrayImage is disabled!! ", stdout);
        std::fflush(stdout);
        return;
    }
    std::uint8_t* pixels = gray.data();
    const int height = gray.height();
    const int step = gray.bytesPerLine();
    // The variances of the kernels add up: three passes of 1 and a final one of 0.5 give 3.5 per
    // axis, close to a Gaussian with sigma 1.87.
    for (int pass = 0; pass < 3; ++pass)
        imgproc::smoothBinomial5(pixels, width, height, step, pixels, step);
    imgproc::smoothBinomial3(pixels, width, height, step, pixels, step);
    m_graySmoothed = true;
}

void FeatureImage::setPose(const CovPose& pose, std::int32_t poseLabel)
{
    m_pose = pose;
    m_poseLabel = poseLabel;
}

} // namespace Core::CoreTypes
