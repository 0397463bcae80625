/*
 * Carries tracking results out of the scan states: poses go back to the device layer, images go to
 * the blender, and a full quality track becomes a scan error. The functions hold no state and read
 * pose and label from the image, so call the pose and insert steps after tracking.
 */
#include "ScanStateSteps.h"

#include <core/core/ScanStateHost.h>
#include <device/hal/HalAbstract.h>
#include <device/sensors/TrackedPose.h>
#include <foundation/logging/BaseLogger.h>
#include <render/blend/BlenderAbstract.h>
#include <veneer/ErrorCodes.h>

namespace Core::ScanStateSteps {

void forwardPose(Hal::HalAbstract& hal, const ForwardedPose& pose)
{
    // The device layer's record carries the two 64-bit times as pairs of
    // 32-bit words, low word first.
    Hal::TrackedPose record;
    record.firstSampleId = pose.previousFrame;
    record.lastSampleId = pose.frame;
    // A time of 0x100000005 is stored as low word 5 and high word 1.
    record.reserved0 = static_cast<std::int32_t>(pose.timestamp & 0xFFFFFFFFu);
    record.reserved1 = static_cast<std::int32_t>(pose.timestamp >> 32);
    record.frameSpan = static_cast<std::int32_t>(pose.elapsed & 0xFFFFFFFFu);
    record.reserved2 = static_cast<std::int32_t>(pose.elapsed >> 32);
    record.displacement = pose.pose;
    hal.addTrackedPose(record);
}

void forwardUnmeasured(Hal::HalAbstract& hal, const CoreTypes::FeatureImage& image)
{
    // Previous frame 0 and elapsed time 0 go with the invalid pose, so the record refers to no
    // earlier frame.
    forwardPose(hal, {0, image.frameNumber(), image.timestamp(), 0, Hal::invalidPose});
}

void forwardTrackedPose(
    Hal::HalAbstract& hal, const CoreTypes::FeatureImage& image, const CoreTypes::FeatureImage* previous)
{
    const std::int32_t previousFrame = previous ? previous->frameNumber() : 0;
    switch (image.getPoseLabel()) {
    case EPoseLabel_BinaryDescriptors:
    case EPoseLabel_Accepted:
    case EPoseLabel_LucasKanade: {
        std::uint64_t elapsed = 0;
        // Subtracted in 32 bits so that a wrap of the low word still gives the true distance: from
        // 0xFFFFFFF0 to 0x10 is 32. Without a previous frame it stays 0.
        if (previous)
            elapsed = static_cast<std::uint32_t>(static_cast<std::uint32_t>(image.timestamp())
                - static_cast<std::uint32_t>(previous->timestamp()));
        forwardPose(hal, {previousFrame, image.frameNumber(), image.timestamp(), elapsed, image.pose().pose});
        break;
    }
    // Unlike forwardUnmeasured(), this keeps the number of the previous frame.
    case EPoseLabel_NotMeasured:
        forwardPose(hal, {previousFrame, image.frameNumber(), image.timestamp(), 0, Hal::invalidPose});
        break;
    // A first frame has no predecessor, so 0 is sent even if one was passed in, but its own pose
    // is kept.
    case EPoseLabel_FirstFrame:
        forwardPose(hal, {0, image.frameNumber(), image.timestamp(), 0, image.pose().pose});
        break;
    default:
        LoggerSingleton::instance().logError(kLogTag, "invalid EPoseLabel");
        break;
    }
}

void refuseFullQualityTrack(ScanStateHost& host)
{
    LoggerSingleton::instance().logError(
        kLogTag, "The quality track does not keep up: its queue stayed full. Stop the scan.");
    host.raiseScanError(pb_utilities::ErrorCodes::CORE_BUFFER_FULL);
}

void postInsert(rendering::BlenderAbstract& blender, const CoreTypes::FeatureImage& image)
{
    rendering::Command command;
    command.kind = rendering::Command::EType_InsertImage;
    command.id = image.frameNumber();
    command.timestamp = image.timestamp();
    // Image and pose go into one command, so the blender gets them together under the frame
    // number.
    command.image = image.image();
    command.pose = image.pose().pose;
    command.tag = image.image().tagB();
    blender.addCommand(command);
}

} // namespace Core::ScanStateSteps
