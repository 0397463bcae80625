#pragma once

#include "core/factory/FactoryTypes.h"

#include <memory>

namespace Utilities {
class UserData;
}
namespace Core::Registration::Matching::FeatureBased::PoseSolver {
class CovPoseSolverAbstract;
}

namespace Core {

using PoseSolverPtr
    = std::shared_ptr<Registration::Matching::FeatureBased::PoseSolver::CovPoseSolverAbstract>;

// The pose solver of a tracker: a 3-DOF fit whose covariance has a position
// deviation of positionScale pixels (scaled by px, metres per pixel) and the
// angular variance given; constant when "useConstantCovariances" is on,
// else widened or narrowed by the spread of the matched features.
PoseSolverPtr createCovPoseSolver(double px, double positionScale, double angularVariance);

// The fast tracker of the configured "fastTrackStrategy": 0 none, 1
// descriptors, 3 descriptors with area matching, 5 area matching alone.
// The other strategies are not built (std::runtime_error "Unknown
// FastTrack strategy.").
class FastTrackPolicy {
public:
    // (0.08 degrees in radians) squared.
    static constexpr double kAngularVariance = 1.9495514866349354e-06;
    static constexpr double kPositionScale = 1.1;

    FastTrackPtr createFastTrack(const Utilities::UserData& userData) const;
    PoseSolverPtr createPoseSolver(double px) const;
};

// No tracking: each frame keeps the pose the device gave it.
class NoFastTrackPolicy {
public:
    FastTrackPtr createFastTrack(const Utilities::UserData& userData) const;
};

// No tracking, every frame at the default pose: the camera stands still.
class FastTrackCameraPolicy {
public:
    FastTrackPtr createFastTrack(const Utilities::UserData& userData) const;
};

} // namespace Core
