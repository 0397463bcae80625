#pragma once

#include "device/sensors/PoseEstimatorLL.h"
#include "device/sensors/SensorBase.h"

#include <string>

namespace Hal {

class SensorLL;

// The motion of the two lasers between two frames; y counts are turned to
// the camera's y direction. A lost laser (quality at most the sensor's
// threshold) carries the other laser's motion. Labels: poseLabel 3 when both
// are lost; auxLabel 1 when only the first is, 2 when only the second is.
class SensorDataLL : public SensorDataBase {
public:
    SensorDataLL(const Utilities::_MouseData& previous, const Utilities::_MouseData& current,
        std::int32_t flags, const SensorLL& sensor);

    float motionMagnitude() const override;
    void merge(const std::shared_ptr<SensorDataBase>& other) override;
    std::string typeName() const override { return "SensorDataLL"; }
    std::string header() const override;
    std::string dataLine() const override;

    std::int32_t laser1Dx() const { return m_laser1Dx; }
    std::int32_t laser1Dy() const { return m_laser1Dy; }
    std::int32_t laser1Sq() const { return m_laser1Sq; }
    std::int32_t laser2Dx() const { return m_laser2Dx; }
    std::int32_t laser2Dy() const { return m_laser2Dy; }
    std::int32_t laser2Sq() const { return m_laser2Sq; }

private:
    std::int32_t m_laser1Dx = 0;
    std::int32_t m_laser1Dy = 0;
    std::int32_t m_laser1Sq = 0;
    std::int32_t m_laser2Dx = 0;
    std::int32_t m_laser2Dy = 0;
    std::int32_t m_laser2Sq = 0;
};

// The two-laser motion sensor: the rotation comes from the difference of the
// two lasers' displacements. The covariance widens whenever a laser is lost
// or stuck or the two disagree.
class SensorLL : public SensorBase {
public:
    // estimatePose needs the estimator and the laser checker.
    SensorLL(const SensorLLParams& params, std::shared_ptr<PoseEstimatorAbstract> estimator,
        std::shared_ptr<LaserCheckerBase> laserChecker, std::shared_ptr<PosePredictorBase> predictor);

    Utilities::Types::Basic::CovPose estimatePose(std::uint64_t time) override;
    std::shared_ptr<SensorDataBase> createSensorData(const Utilities::_MouseData& previous,
        const Utilities::_MouseData& current, std::int32_t flags, std::int32_t lastPoseLabel) override;

    const SensorLLParams& params() const { return m_params; }

private:
    const SensorLLParams m_params;
};

} // namespace Hal
