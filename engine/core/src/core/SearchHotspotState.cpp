#include <core/core/SearchHotspotState.h>

#include "ScanStateSteps.h"

#include <core/core/ScanContext.h>
#include <core/core/ScanStateHost.h>
#include <device/hal/FrameLabels.h>
#include <device/hal/HalAbstract.h>
#include <foundation/logging/BaseLogger.h>

#include <QDebug>

namespace Core {

using namespace ScanStateSteps;

SearchHotspotState::SearchHotspotState(ScanState* previous)
    : ScanState(previous->core())
{
    LoggerSingleton::instance().logInfo(kLogTag, "Entering SearchHotspotState(ScanState *scanState)");
    context().enter(EScanState_SearchHotspot);
}

int SearchHotspotState::getFrontImage(boost::optional<Utilities::PoseImage>& frame)
{
    const int rc = m_core->hal().getFrontImage(frame, true, true);
    if (!frame || rc != 0)
        return rc;
    const Hal::FrameLabels labels = Hal::FrameLabels::of(*frame);
    if (labels.isLiftOff()) {
        context().scanState = EScanState_Liftoff;
        changeState(EScanState_Liftoff);
        return rc;
    }
    if (labels.auxLabel == 0)
        context().scanState = EScanState_SearchHotspot;
    return rc;
}

void SearchHotspotState::preprocess(
    const Utilities::PoseImage& frame, std::shared_ptr<Utilities::PipelineImage>& out)
{
    preprocessIntoQueue(frame, out);
}

void SearchHotspotState::registrateImage(bool)
{
    ScanStateHost& host = *m_core;
    Registration::QualityTrack::QualityTrackAbstract* const qualityTrack = host.qualityTrack();
    if (!qualityTrack) {
        host.requestStop();
        return;
    }
    ScanContext::ImageQueue& queue = context().imageQueue;
    if (queue.empty()) {
        LoggerSingleton::instance().logError(kLogTag, "The image queue is empty! This should never happen");
        return;
    }
    // Frames are counted only where they would be registered; the counter
    // is given back below for every queued frame that leaves unregistered.
    const bool counting = !host.isSensorsCalibration();

    // The newest frame asks where it belongs; the queue keeps every frame
    // since the touch-down, so tracking can restart from the one found.
    const std::shared_ptr<CoreTypes::FeatureImage> query = queue.back();
    if (counting) {
        host.addRegisteredFrames(1);
        if (!qualityTrack->insert(*query, true))
            refuseFullQualityTrack(host);
    }
    forwardUnmeasured(host.hal(), *query);

    const int loopClosed = qualityTrack->lastRegisteredId();
    const int lastProcessed = qualityTrack->lastProcessedId();
    int oldest = queue.front()->frameNumber();

    if (loopClosed == 0 || loopClosed < oldest) {
        // No loop closed for the queued frames: drop those the quality track
        // has already answered for. The newest frame always stays, even when
        // the answers ran ahead of the queue.
        int removed = 0;
        while (oldest < lastProcessed && queue.size() > 1) {
            queue.erase(queue.begin());
            ++removed;
            forwardUnmeasured(host.hal(), *queue.front());
            oldest = queue.front()->frameNumber();
        }
        if (counting)
            host.addRegisteredFrames(-removed);
        return;
    }

    qDebug() << "Core:: loopClosed at " << loopClosed;
    if (counting)
        host.addRegisteredFrames(-static_cast<int>(queue.size()));
    while (queue.size() > 1 && queue.front()->frameNumber() < loopClosed)
        queue.erase(queue.begin());
    const std::shared_ptr<CoreTypes::FeatureImage> found = queue.front();

    // Tracking restarts from the place found.
    found->setAuxLabel(0);
    host.fastTrack().reset();
    host.fastTrack().track(found);
    if (counting)
        postInsert(host.blender(), *found);
    forwardUnmeasured(host.hal(), *found);

    queue.clear();
    changeState(EScanState_Scanning);
}

} // namespace Core
