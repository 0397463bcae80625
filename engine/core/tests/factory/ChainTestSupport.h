#pragma once

// Combinations of the core factory for tests of the recording and replaying
// decorators: the stages they wrap are real, the blender and the time
// machine are left out (they need a context and the quality track).

#include "core/factory/CoreFactory.h"
#include "core/factory/FastTrackPolicies.h"
#include "core/factory/ImageBouncerPolicies.h"
#include "core/factory/PreprocessorPolicies.h"
#include "core/factory/QualityTrackPolicies.h"
#include "core/factory/RecorderPolicies.h"
#include "core/factory/ReplayerPolicies.h"

namespace factorytest {

class NoBlenderPolicy {
public:
    std::shared_ptr<rendering::BlenderAbstract> createBlender(const Utilities::UserData&, int) const
    {
        return nullptr;
    }
};

class NoTimeMachinePolicy {
public:
    std::shared_ptr<Core::TimeMachine> createTimeMachine(const Core::HalPtr&, const Core::FastTrackPtr&,
        const Core::QualityTrackManagerPtr&, const Core::BlenderPtr&) const
    {
        return nullptr;
    }
};

template <class ImageBouncerP, class FastTrackP, class RecorderP, class ReplayerP>
using ChainFactory = Core::CoreFactory<ImageBouncerP, Core::NoPreprocessorPolicy, FastTrackP,
    Core::NoQualityTrackManagerPolicy, NoBlenderPolicy, NoTimeMachinePolicy, RecorderP, ReplayerP>;

} // namespace factorytest
