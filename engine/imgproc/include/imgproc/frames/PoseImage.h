#pragma once

#include "imgproc/frames/CompressedImage.h"

#include <foundation/frame/PipelineImage.h>
#include <foundation/hal/SensorDataBase.h>

#include <opencv2/core/types.hpp>

#include <cstdint>
#include <memory>

namespace Utilities {

// A frame as the device layer hands it to the engine: image, pose, frame
// number and time stamp, two labels and a flag from the motion sensor, the
// frame's sensor sample, and possibly the still encoded frame, decoded into a
// pooled image on first use. Copies share the image, the sample and the
// encoded frame.
class PoseImage : public PipelineImage {
public:
    PoseImage() = default;
    PoseImage(const Types::Basic::ImageWithTransform& image, const Types::Basic::CovPose& pose,
        std::int32_t frameNumber, std::uint64_t timestamp, std::int32_t auxLabel, std::int32_t hintKind,
        bool sensorFlag, const std::shared_ptr<Hal::SensorDataBase>& sensorData);
    // The image with the identity transform and tags 0.
    PoseImage(const Types::Basic::SharedIplImage& image, const Types::Basic::CovPose& pose,
        std::int32_t frameNumber, std::uint64_t timestamp, std::int32_t auxLabel, std::int32_t hintKind,
        bool sensorFlag, const std::shared_ptr<Hal::SensorDataBase>& sensorData);
    // A frame still encoded: getImage() decodes it, turned upside down first
    // when flipVertically is set, then cut to cropRect.
    PoseImage(const std::shared_ptr<CompressedImage>& encoded, const cv::Rect& cropRect,
        const Types::Basic::CovPose& pose, std::int32_t frameNumber, std::uint64_t timestamp,
        bool flipVertically, std::int32_t auxLabel, std::int32_t hintKind, bool sensorFlag);
    PoseImage(const Types::Basic::ImageWithTransform& image, const std::shared_ptr<CompressedImage>& encoded,
        const cv::Rect& cropRect, const Types::Basic::CovPose& pose, std::int32_t frameNumber,
        std::uint64_t timestamp, bool flipVertically, std::int32_t auxLabel, std::int32_t hintKind,
        bool sensorFlag);

    void frameKindHook() override { }

    // The frame's image; an empty image with an encoded frame is decoded
    // first (see decodeToPooledImage for what is thrown). After decoding, the
    // encoded frame is dropped; a failure leaves image and encoded frame as
    // they were, so a later call tries again.
    const Types::Basic::ImageWithTransform& getImage();

    std::int32_t getAuxLabel() const { return m_auxLabel; }
    std::int32_t getHintKind() const { return m_hintKind; }
    bool getSensorFlag() const { return m_sensorFlag; }
    const std::shared_ptr<Hal::SensorDataBase>& getSensorData() const { return m_sensorData; }
    const std::shared_ptr<CompressedImage>& getCompressedImage() const { return m_compressed; }
    const cv::Rect& getCropRect() const { return m_cropRect; }
    bool getFlipVertically() const { return m_flipVertically; }

private:
    std::int32_t m_auxLabel = 0;
    std::int32_t m_hintKind = 0;
    bool m_sensorFlag = false;
    std::shared_ptr<Hal::SensorDataBase> m_sensorData;
    std::shared_ptr<CompressedImage> m_compressed;
    cv::Rect m_cropRect;
    bool m_flipVertically = false;
};

} // namespace Utilities
