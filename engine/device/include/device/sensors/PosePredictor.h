#pragma once

#include "device/sensors/TrackedPose.h"

#include <foundation/hal/SensorDataBase.h>
#include <foundation/pose/Pose.h>

#include <boost/container/flat_map.hpp>

#include <cstdint>
#include <memory>

namespace Hal {

// Bridges frames without usable sensor motion: remembers every sample its
// sensor has seen and every displacement the tracker fed back, and
// extrapolates the newest displacement to the present at constant velocity.
// Both histories are keyed by increasing sample ids, so they are kept as
// sorted vectors that grow at the end. Not locked: one thread uses it.
class PosePredictorBase {
public:
    using SampleMap = boost::container::flat_map<std::int32_t, std::shared_ptr<SensorDataBase>>;
    using TrackedPoseMap = boost::container::flat_map<std::int32_t, TrackedPose>;

    PosePredictorBase() = default;
    virtual ~PosePredictorBase() = default;
    PosePredictorBase(const PosePredictorBase&) = delete;
    PosePredictorBase& operator=(const PosePredictorBase&) = delete;

    // Keeps the first sample of each id.
    void addSensorData(const std::shared_ptr<SensorDataBase>& sample);
    // firstSampleId 0 empties the pose history and stores nothing; otherwise
    // keyed by lastSampleId, keeping the first record of each key.
    void addTrackedPose(const TrackedPose& record);

    virtual void reset();
    // The predicted displacement of the present frame, or invalidPose.
    virtual Utilities::Types::Basic::pose2 predict(std::uint64_t time) = 0;

    const SampleMap& sensorDataMap() const { return m_sensorDataMap; }
    const TrackedPoseMap& trackedPoseMap() const { return m_trackedPoseMap; }

protected:
    // Extrapolation shared by the laser predictors; time 0 stands for the
    // newest sample's time. The translation is damped by translationFactor.
    Utilities::Types::Basic::pose2 extrapolate(
        std::uint64_t time, double translationFactor, const char* logTag) const;

    SampleMap m_sensorDataMap;
    TrackedPoseMap m_trackedPoseMap;
};

// The laser-and-gyro sensor's predictor: damps the extrapolated translation
// to 90 %.
class PosePredictorKY : public PosePredictorBase {
public:
    Utilities::Types::Basic::pose2 predict(std::uint64_t time) override;
};

// The two-laser sensor's predictor: plain extrapolation. That sensor keeps the
// histories but never asks for a prediction.
class PosePredictorLL : public PosePredictorBase {
public:
    Utilities::Types::Basic::pose2 predict(std::uint64_t time) override;
};

// The image-only predictor of the dummy sensor: the newest tracked
// displacement, scaled by time / frameSpan when time is not 0.
class PosePredictorFastTrackOnly : public PosePredictorBase {
public:
    void reset() override;
    Utilities::Types::Basic::pose2 predict(std::uint64_t time) override;

private:
    bool m_hasTrackedPose = false;
};

} // namespace Hal
