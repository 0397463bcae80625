#pragma once

#include <imgproc/frames/PoseImage.h>

#include <cstdint>
#include <memory>

namespace Hal {

// The three labels the device layer gives a frame, as the motion sensor
// makes them: the pose label (3 when the scanner is lifted off the page),
// the auxiliary label and the pose-hint kind (its low 8 bits count; 1 unless
// the sensor distrusts its estimate). A Utilities::PoseImage keeps them in
// its constructor's label places, in this order: the pose label as its
// first label (getAuxLabel), the auxiliary label as its second
// (getHintKind), and the pose-hint kind as its flag (getSensorFlag, set for
// any non-zero kind). Every HAL reads and writes frame labels through these
// helpers so that the placement is decided once.
struct FrameLabels {
    static constexpr std::int32_t kLiftOffPoseLabel = 3;

    std::int32_t poseLabel = 0;
    std::int32_t auxLabel = 0;
    std::int32_t hintKind = 1;

    static FrameLabels of(const Utilities::PoseImage& frame)
    {
        return {frame.getAuxLabel(), frame.getHintKind(), frame.getSensorFlag() ? 1 : 0};
    }
    bool isLiftOff() const { return poseLabel == kLiftOffPoseLabel; }
    bool hasHint() const { return (hintKind & 0xFF) != 0; }
};

// A frame of the device layer: image and transform, pose, number, time
// stamp, labels and sensor sample.
inline Utilities::PoseImage makePoseImage(const Utilities::Types::Basic::ImageWithTransform& image,
    const Utilities::Types::Basic::CovPose& pose, std::int32_t frameNumber, std::uint64_t timestamp,
    const FrameLabels& labels, const std::shared_ptr<SensorDataBase>& sample)
{
    return Utilities::PoseImage(
        image, pose, frameNumber, timestamp, labels.poseLabel, labels.auxLabel, labels.hasHint(), sample);
}

// The same with the identity transform.
inline Utilities::PoseImage makePoseImage(const Utilities::Types::Basic::SharedIplImage& image,
    const Utilities::Types::Basic::CovPose& pose, std::int32_t frameNumber, std::uint64_t timestamp,
    const FrameLabels& labels, const std::shared_ptr<SensorDataBase>& sample)
{
    return Utilities::PoseImage(
        image, pose, frameNumber, timestamp, labels.poseLabel, labels.auxLabel, labels.hasHint(), sample);
}

} // namespace Hal
