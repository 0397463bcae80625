#pragma once

#include <memory>

namespace Utilities {
class UserData;
}
namespace rendering {
class BlenderAbstract;
}
namespace Core::Registration::QualityTrack {
class QualityTrackManager;
}

namespace Core {

using QualityTrackManagerPtr = std::shared_ptr<Registration::QualityTrack::QualityTrackManager>;
using BlenderPtr = std::shared_ptr<rendering::BlenderAbstract>;

// The quality track of the configured "qualityTrackStrategy" (none when it
// is 0), optimising its pose graph into the blender. Only strategy 2 falls
// back to area matching after "nFramesLKMFallbackDelay" frames; the others
// get a delay no scan reaches.
class QualityTrackManagerPolicy {
public:
    static constexpr int kNoFallbackDelay = 424242;
    // (0.12 degrees in radians) squared.
    static constexpr double kAngularVariance = 4.386490844928603e-06;
    static constexpr double kPositionScale = 1.2;
    static constexpr double kMaxMutualOverlap = 0.4;

    virtual QualityTrackManagerPtr createQualityTrackManager(
        const Utilities::UserData& userData, const BlenderPtr& blender) const;

protected:
    ~QualityTrackManagerPolicy() = default;
};

class NoQualityTrackManagerPolicy {
public:
    virtual QualityTrackManagerPtr createQualityTrackManager(
        const Utilities::UserData&, const BlenderPtr&) const
    {
        return nullptr;
    }

protected:
    ~NoQualityTrackManagerPolicy() = default;
};

} // namespace Core
