#pragma once

#include "foundation/frame/ImageWithTransform.h"
#include "foundation/pose/CovPose.h"

#include <cstdint>

namespace Utilities {

// Base of the engine's frames: the placed image, the frame's pose with its
// covariance, a running frame number and the capture time stamp the device
// layer assigned. Copies share the pixels. A frame is used by one stage at a
// time; it carries no lock.
class PipelineImage {
public:
    PipelineImage() = default;
    PipelineImage(const Types::Basic::ImageWithTransform& image, const Types::Basic::CovPose& pose,
        std::int32_t frameNumber, std::uint64_t timestamp);
    PipelineImage(const PipelineImage&) = default;
    PipelineImage& operator=(const PipelineImage&) = default;
    virtual ~PipelineImage() = default;

    // Keeps this base abstract; every frame kind implements it as doing nothing.
    virtual void frameKindHook() = 0;

    int getWidth() const { return m_image.image().width(); }
    int getHeight() const { return m_image.image().height(); }

    const Types::Basic::ImageWithTransform& image() const { return m_image; }
    Types::Basic::ImageWithTransform& image() { return m_image; }
    const Types::Basic::CovPose& pose() const { return m_pose; }
    Types::Basic::CovPose& pose() { return m_pose; }
    std::int32_t frameNumber() const { return m_frameNumber; }
    void setFrameNumber(std::int32_t frameNumber) { m_frameNumber = frameNumber; }
    std::uint64_t timestamp() const { return m_timestamp; }

protected:
    Types::Basic::ImageWithTransform m_image;
    Types::Basic::CovPose m_pose;
    std::int32_t m_frameNumber = 0;
    std::uint64_t m_timestamp = 0;
};

} // namespace Utilities
