#pragma once

#include "core/factory/FactoryTypes.h"
#include "core/factory/QualityTrackPolicies.h"

namespace Core {

class TimeMachine;

class TimeMachinePolicy {
public:
    // The time machine reaches the quality track through its front end,
    // none without a quality track.
    std::shared_ptr<TimeMachine> createTimeMachine(const HalPtr& hal, const FastTrackPtr& fastTrack,
        const QualityTrackManagerPtr& qualityTrack, const BlenderPtr& blender) const;
};

} // namespace Core
