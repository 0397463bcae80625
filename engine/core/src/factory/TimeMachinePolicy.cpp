#include "core/factory/TimeMachinePolicy.h"

#include "core/core/TimeMachine.h"

#include <tracking/qualitytrack/QualityTrackManager.h>

namespace Core {

std::shared_ptr<TimeMachine> TimeMachinePolicy::createTimeMachine(const HalPtr& hal,
    const FastTrackPtr& fastTrack, const QualityTrackManagerPtr& qualityTrack,
    const BlenderPtr& blender) const
{
    return std::make_shared<TimeMachine>(
        hal, fastTrack, qualityTrack ? qualityTrack->getFrontEnd() : nullptr, blender);
}

} // namespace Core
