#include "core/factory/RecorderPolicies.h"

#include "core/factory/RecorderManager.h"

#include <device/record/HalRecorder.h>
#include <tracking/fasttrack/FastTrackRecorder.h>

namespace Core {

namespace {

HalPtr wrapHal(const HalPtr& hal, const RecorderManagerPtr& manager, std::int32_t mode, std::int32_t gate)
{
    auto recorder = std::make_shared<Hal::HalRecorder>(hal, mode, manager->recorderGate() == gate);
    manager->addRecorder(recorder, gate);
    return recorder;
}

FastTrackPtr wrapFastTrack(const FastTrackPtr& fastTrack, const RecorderManagerPtr& manager, bool copyPixels)
{
    auto recorder = std::make_shared<FastTrackRecorder>(fastTrack, copyPixels);
    manager->addRecorder(recorder, ERecorderGate_FastTrack);
    return recorder;
}

} // namespace

HalPtr RecorderPolicy::createDriverRecorder(const HalPtr& hal, const RecorderManagerPtr& manager) const
{
    return wrapHal(hal, manager, Hal::HalRecorder::ERecordMode_Driver, ERecorderGate_Driver);
}

HalPtr RecorderPolicy::createImageBouncerRecorder(const HalPtr& hal, const RecorderManagerPtr& manager) const
{
    return wrapHal(hal, manager, Hal::HalRecorder::ERecordMode_ImageBouncer, ERecorderGate_ImageBouncer);
}

FastTrackPtr RecorderPolicy::createFastTrackRecorder(
    const FastTrackPtr& fastTrack, const RecorderManagerPtr& manager) const
{
    return wrapFastTrack(fastTrack, manager, manager->recorderGate() == ERecorderGate_FastTrack);
}

FastTrackPtr SynthesizerRecorderPolicy::createFastTrackRecorder(
    const FastTrackPtr& fastTrack, const RecorderManagerPtr& manager) const
{
    return wrapFastTrack(fastTrack, manager, false);
}

} // namespace Core
