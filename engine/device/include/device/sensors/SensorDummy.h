#pragma once

#include "device/sensors/SensorBase.h"

namespace Hal {

// The sample of the dummy sensor: no motion of its own.
class SensorDataDummy : public SensorDataBase {
public:
    float motionMagnitude() const override { return 0.0f; }
    void merge(const std::shared_ptr<SensorDataBase>& /*other*/) override { }
    std::string typeName() const override { return "SensorDataDummy"; }
};

// A sensor without a measurement: its poses are the predictor's, that is the
// tracker's own displacements extrapolated.
class SensorDummy : public SensorBase {
public:
    explicit SensorDummy(std::shared_ptr<PosePredictorBase> predictor);

    // The prediction for time with a small covariance; without one the zero
    // pose with twice that covariance and pose label 3.
    Utilities::Types::Basic::CovPose estimatePose(std::uint64_t time) override;
    // The pose label of the last estimate.
    std::int32_t currentPoseLabel() const override { return m_dummyLabel; }
    std::shared_ptr<SensorDataBase> createSensorData(const Utilities::_MouseData& previous,
        const Utilities::_MouseData& current, std::int32_t flags, std::int32_t lastPoseLabel) override;

private:
    std::int32_t m_dummyLabel = 0;
};

} // namespace Hal
