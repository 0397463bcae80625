#pragma once

#include <foundation/pose/Pose.h>
#include <imgproc/frames/FeatureImage.h>
#include <tracking/fasttrack/FastTrackAbstract.h>

#include <cstdint>
#include <memory>

namespace Hal {
class HalAbstract;
}
namespace rendering {
class BlenderAbstract;
}

// Steps the scan states share: feeding tracked poses back to the device
// layer and pasting frames into the live image.
namespace Core {
class ScanStateHost;
}

namespace Core::ScanStateSteps {

inline constexpr const char* kLogTag = "./desk/core/Core.Core.ScanState";

using Registration::FastTrack::EPoseLabel_Accepted;
using Registration::FastTrack::EPoseLabel_BinaryDescriptors;
using Registration::FastTrack::EPoseLabel_FirstFrame;
using Registration::FastTrack::EPoseLabel_LucasKanade;
using Registration::FastTrack::EPoseLabel_NotMeasured;

// A displacement as the HAL's motion predictor takes it back.
struct ForwardedPose {
    std::int32_t previousFrame = 0;
    std::int32_t frame = 0;
    std::uint64_t timestamp = 0;
    std::uint64_t elapsed = 0;
    Utilities::Types::Basic::pose2 pose;
};

void forwardPose(Hal::HalAbstract& hal, const ForwardedPose& pose);

// A frame whose place the tracker could not measure: the predictor is told
// to forget its history.
void forwardUnmeasured(Hal::HalAbstract& hal, const CoreTypes::FeatureImage& image);

// Forwards the tracked pose of `image` by its pose label; `previous` is the
// frame it was tracked against, may be null. An unknown label is logged and
// nothing is forwarded.
void forwardTrackedPose(
    Hal::HalAbstract& hal, const CoreTypes::FeatureImage& image, const CoreTypes::FeatureImage* previous);

void postInsert(rendering::BlenderAbstract& blender, const CoreTypes::FeatureImage& image);

// The quality track stayed full and refused a frame: the scan ends as with
// a full buffer, after the current pass.
void refuseFullQualityTrack(ScanStateHost& host);

} // namespace Core::ScanStateSteps
