/*
 * Carries a frame with its pose, either as a ready image or as encoded bytes that are decoded at
 * the first getImage call. The constructors store what they get and decode nothing; getImage swaps
 * the encoded form for the decoded one, and later calls return the stored image.
 */
#include "imgproc/frames/PoseImage.h"

#include "imgproc/frames/FrameDecoder.h"

namespace Utilities {

using Types::Basic::affine2;
using Types::Basic::CovPose;
using Types::Basic::ImageWithTransform;
using Types::Basic::SharedIplImage;

PoseImage::PoseImage(const ImageWithTransform& image, const CovPose& pose, std::int32_t frameNumber,
    std::uint64_t timestamp, std::int32_t auxLabel, std::int32_t hintKind, bool sensorFlag,
    const std::shared_ptr<Hal::SensorDataBase>& sensorData)
    : PipelineImage(image, pose, frameNumber, timestamp)
    , m_auxLabel(auxLabel)
    , m_hintKind(hintKind)
    , m_sensorFlag(sensorFlag)
    , m_sensorData(sensorData)
{
}

// The identity transform makes frame coordinates equal to pixel coordinates.
PoseImage::PoseImage(const SharedIplImage& image, const CovPose& pose, std::int32_t frameNumber,
    std::uint64_t timestamp, std::int32_t auxLabel, std::int32_t hintKind, bool sensorFlag,
    const std::shared_ptr<Hal::SensorDataBase>& sensorData)
    : PoseImage(ImageWithTransform(image, affine2::identity(), 0, 0), pose, frameNumber, timestamp, auxLabel,
        hintKind, sensorFlag, sensorData)
{
}

PoseImage::PoseImage(const std::shared_ptr<CompressedImage>& encoded, const cv::Rect& cropRect,
    const CovPose& pose, std::int32_t frameNumber, std::uint64_t timestamp, bool flipVertically,
    std::int32_t auxLabel, std::int32_t hintKind, bool sensorFlag)
    : PoseImage(ImageWithTransform(), encoded, cropRect, pose, frameNumber, timestamp, flipVertically,
        auxLabel, hintKind, sensorFlag)
{
}

// If both forms are given, a non-empty image takes precedence and getImage leaves the encoded
// bytes alone. The crop counts pixels after the flip.
PoseImage::PoseImage(const ImageWithTransform& image, const std::shared_ptr<CompressedImage>& encoded,
    const cv::Rect& cropRect, const CovPose& pose, std::int32_t frameNumber, std::uint64_t timestamp,
    bool flipVertically, std::int32_t auxLabel, std::int32_t hintKind, bool sensorFlag)
    : PipelineImage(image, pose, frameNumber, timestamp)
    , m_auxLabel(auxLabel)
    , m_hintKind(hintKind)
    , m_sensorFlag(sensorFlag)
    , m_compressed(encoded)
    , m_cropRect(cropRect)
    , m_flipVertically(flipVertically)
{
}

const ImageWithTransform& PoseImage::getImage()
{
    // With neither form present, the empty image is returned.
    if (!m_image.isEmpty() || !m_compressed)
        return m_image;
    // May throw; m_image and m_compressed are then unchanged, so the next call tries again.
    SharedIplImage decoded = decodeToPooledImage(*m_compressed, m_cropRect, m_flipVertically);
    // The crop offset is not kept in the transform: pixel (0, 0) is the crop's corner, not the
    // picture's.
    m_image = ImageWithTransform(decoded, affine2::identity(), 0, 0);
    m_compressed.reset();
    return m_image;
}

} // namespace Utilities
