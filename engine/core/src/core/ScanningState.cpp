/*
 * Runs the scan while the device is on the page. A fetched frame is preprocessed into the shared
 * queue, and registration takes it out, tracks it, reports its pose to the device layer and hands
 * it to the blender and the quality track. A lift-off, either flagged on the frame or concluded at
 * a book border, rolls back frames, resets the tracker and switches state. That switch may release
 * this object, so code after it works on locals only.
 */
#include <core/core/ScanningState.h>

#include "ScanStateSteps.h"

#include <core/core/ScanContext.h>
#include <core/core/ScanStateHost.h>
#include <device/hal/FrameLabels.h>
#include <device/hal/HalAbstract.h>
#include <device/sensors/TrackedPose.h>
#include <foundation/logging/BaseLogger.h>
#include <render/blend/BlenderAbstract.h>

#include <QDebug>
#include <QString>

#include <iostream>

namespace Core {

using namespace ScanStateSteps;

namespace {

// Takes the unreliable frames before a lift-off back and waits in the air.
void liftOff(ScanState& state, ScanStateHost& host)
{
    const unsigned count = host.rollBack(0);
    LoggerSingleton::instance().logInfo(
        kLogTag, "%s", qPrintable(QString("Roll back %1 images.").arg(count)));
    host.fastTrack().reset();
    // Must come last, since the state passed in may be gone afterwards.
    state.changeState(ScanState::EScanState_Liftoff);
}

} // namespace

ScanningState::ScanningState(ScanState* previous)
    : ScanState(previous->core())
{
    LoggerSingleton::instance().logInfo(kLogTag, "Entering ScanningState(ScanState *scanState)");
    context().enter(EScanState_Scanning);
}

int ScanningState::getFrontImage(boost::optional<Utilities::PoseImage>& frame)
{
    // A frame waiting for registration is registered before the next is fetched.
    if (!context().imageQueue.empty()) {
        frame = boost::none;
        return 0;
    }
    ScanStateHost& host = *m_core;
    const int rc = host.hal().getFrontImage(frame, false, true);
    // The lift-off frame is still returned with code 0, so the caller hands it to the state
    // installed here. Frames with another code are not tested.
    if (frame && rc == 0 && Hal::FrameLabels::of(*frame).isLiftOff()) {
        LoggerSingleton::instance().logInfo(kLogTag, "LiftOff detected.");
        qDebug() << "liftOff at " << frame->frameNumber();
        liftOff(*this, host);
    }
    return rc;
}

void ScanningState::preprocess(
    const Utilities::PoseImage& frame, std::shared_ptr<Utilities::PipelineImage>& out)
{
    preprocessIntoQueue(frame, out);
}

void ScanningState::registrateImage(bool livePreviewMode)
{
    // Kept apart from `this`: a lift-off below releases this state.
    ScanContext& shared = context();
    ScanContext::ImageQueue& queue = shared.imageQueue;
    // A preview registers nothing, but the queue has to be emptied or the next fetch would deliver
    // no new frame.
    if (livePreviewMode) {
        queue.clear();
        return;
    }
    if (queue.empty()) {
        LoggerSingleton::instance().logError(kLogTag, "The image queue is empty! This should never happen");
        return;
    }
    ScanStateHost& host = *m_core;
    // Holding the pointer keeps the frame alive after it leaves the queue.
    std::shared_ptr<CoreTypes::FeatureImage> image = queue.front();
    queue.erase(queue.begin());

    image->setAuxLabel(0);
    // The invalid marker is replaced by zero movement before tracking, so the tracker does not
    // start from it.
    if (image->pose().pose == Hal::invalidPose) {
        std::cout << "*** INVALID_POSE " << std::endl;
        image->pose().pose = Utilities::Types::Basic::pose2{0.0, 0.0, 0.0};
    }

    // Read before track(), because the pose is forwarded relative to the frame that came before
    // this one.
    const std::shared_ptr<CoreTypes::FeatureImage> previous = host.fastTrack().getLastImage();
    // Copied now, since tracking writes its result into the same pose; the debug command shows
    // both.
    const Utilities::Types::Basic::pose2 poseBefore = image->pose().pose;
    host.fastTrack().track(image);
    const std::int32_t label = image->getPoseLabel();
    // The zero for unmeasured and first frames serves the debug command only. Forwarding and
    // pasting read the pose from the image itself.
    const Utilities::Types::Basic::pose2 tracked
        = (label == EPoseLabel_NotMeasured || label == EPoseLabel_FirstFrame)
        ? Utilities::Types::Basic::pose2{0.0, 0.0, 0.0}
        : image->pose().pose;

    forwardTrackedPose(host.hal(), *image, previous.get());

    // Sensor calibration still tracks and forwards poses, but counts, pastes and stores no frames.
    if (!host.isSensorsCalibration()) {
        host.addRegisteredFrames(1);
        rendering::BlenderAbstract& blender = host.blender();
        postInsert(blender, *image);
        if (blender.debugItemsEnabled()) {
            rendering::Command debug;
            debug.kind = rendering::Command::EType_DebugInfo;
            debug.id = image->frameNumber();
            debug.debugPoseA = poseBefore;
            debug.debugPoseB = tracked;
            blender.addCommand(debug);
        }
        // There may be no quality track. A refused frame raises the scan error, yet the rest of
        // this pass still runs.
        if (Registration::QualityTrack::QualityTrackAbstract* qualityTrack = host.qualityTrack())
            if (!qualityTrack->insert(*image, false))
                refuseFullQualityTrack(host);
    }

    // A frame at the book border that matched nothing: the scanner has left
    // the page sideways, treated like a lift-off.
    if (label != EPoseLabel_BinaryDescriptors && image->getPoseHintKind() != 0) {
        LoggerSingleton::instance().logInfo(kLogTag, "BookBorder and no match found -> liftoff.");
        qDebug() << "BookBorder and no match found -> liftoff.";
        liftOff(*this, host);
        // Set after the switch, through the reference taken at the start. The installed object is
        // a LiftoffState, while the recorded scan state says the hotspot is being searched.
        shared.scanState = EScanState_SearchHotspot;
    }
}

} // namespace Core
