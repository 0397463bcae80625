/*
 * Handles a scan while the scanner is off the page: frames are fetched until one is no longer
 * labelled as lifted, then the hotspot search takes over. Without a quality track, or without
 * sectors to search in, it requests a stop instead.
 */
#include <core/core/LiftoffState.h>

#include "ScanStateSteps.h"

#include <core/core/ScanContext.h>
#include <core/core/ScanStateHost.h>
#include <device/hal/FrameLabels.h>
#include <device/hal/HalAbstract.h>
#include <foundation/logging/BaseLogger.h>
#include <veneer/ErrorCodes.h>

namespace Core {

using namespace ScanStateSteps;

LiftoffState::LiftoffState(ScanState* previous)
    : ScanState(previous->core())
{
    LoggerSingleton::instance().logInfo(kLogTag, "Entering LiftoffState(ScanState *scanState)");
    context().enter(EScanState_Liftoff);
}

int LiftoffState::getFrontImage(boost::optional<Utilities::PoseImage>& frame)
{
    ScanStateHost& host = *m_core;
    // A missing quality track stops the scan but returns 0, whereas missing sectors also report a
    // lift-off error.
    Registration::QualityTrack::QualityTrackAbstract* const qualityTrack = host.qualityTrack();
    if (!qualityTrack) {
        host.requestStop();
        return 0;
    }
    // Nothing to find the scanner's place against: the scan ends here.
    if (!qualityTrack->hasBriefSectors()) {
        host.requestStop();
        return pb_utilities::ErrorCodes::HAL_LIFT_OFF_ERROR;
    }
    const int rc = host.hal().getFrontImage(frame, true, true);
    if (frame && rc == 0) {
        // Labels are read only from a frame that arrived without error; otherwise the state stays
        // and the caller gets the code unchanged.
        const Hal::FrameLabels labels = Hal::FrameLabels::of(*frame);
        if (!labels.isLiftOff() && labels.auxLabel == 0)
            changeState(EScanState_SearchHotspot);
    }
    return rc;
}

void LiftoffState::preprocess(const Utilities::PoseImage&, std::shared_ptr<Utilities::PipelineImage>&)
{
    // Frames taken in the air are dropped.
    context().imageQueue.clear();
}

} // namespace Core
