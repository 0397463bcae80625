#pragma once

#include "device/sensors/LiftOffDetector.h"
#include "device/sensors/SensorBase.h"

#include <string>

namespace Hal {

class SensorKY;

// The laser-and-gyro sensor's constant parameters.
struct SensorKYParams {
    // The laser sensor's position in the camera frame, metres.
    double sensorOffsetX = 0.0;
    double sensorOffsetY = 0.0;
    // Metres per laser count.
    double laserScaling = 0.0;
    // Subtracted from gyroDz before scaling.
    double gyroBias = 0.0;
    // Radians per gyroscope step.
    double gyroScaling = 0.0;
    // Covariance of one frame's motion.
    Utilities::Types::Basic::CovMatrix3 baseCovariance;
    // The lowest laser quality that counts as seeing the page.
    std::int32_t liftoffSensitivityLaser = 0;
    // The absolute gyroDy above which a lifted sample counts as rotating.
    std::int32_t liftoffSensitivityRot = 0;
};

// The motion of the laser-and-gyro sensor between two frames, with the
// lift-off decision: auxLabel 1 while lifted. poseLabel stays 0 unless a
// merged sample brought a 3.
class SensorDataKY : public SensorDataBase {
public:
    // Steps the sensor's lift-off detector once.
    SensorDataKY(const Utilities::_MouseData& previous, const Utilities::_MouseData& current,
        std::int32_t flags, const SensorKY& sensor);

    float motionMagnitude() const override;
    void merge(const std::shared_ptr<SensorDataBase>& other) override;
    std::string typeName() const override { return "SensorDataKY"; }
    std::string header() const override;
    std::string dataLine() const override;

    std::int32_t laserDx() const { return m_laserDx; }
    std::int32_t laserDy() const { return m_laserDy; }
    std::int32_t laserSq() const { return m_laserSq; }
    std::int32_t gyroDx() const { return m_gyroDx; }
    std::int32_t gyroDy() const { return m_gyroDy; }
    std::int32_t gyroDz() const { return m_gyroDz; }

private:
    std::int32_t m_laserDx = 0;
    std::int32_t m_laserDy = 0;
    std::int32_t m_laserSq = 0;
    std::int32_t m_gyroDx = 0;
    std::int32_t m_gyroDy = 0;
    std::int32_t m_gyroDz = 0;
};

// The wireless scanner's motion sensor: a laser for the translation over the
// page, a gyroscope for the rotation. While the scanner is lifted the
// translation comes from the predictor and the rotation still from the gyroscope.
class SensorKY : public SensorBase {
public:
    // |gyroDz| above which a laser that reports no motion is not believed.
    static constexpr std::int32_t kStillLaserGyroLimit = 90;

    // The sensor shares the detector with the other sensors of its factory;
    // without one it has a detector of its own.
    SensorKY(const SensorKYParams& params, std::shared_ptr<PosePredictorBase> predictor,
        std::shared_ptr<LiftOffDetector> liftOff = nullptr);
    // The caller keeps the detector alive as long as the sensor.
    SensorKY(
        const SensorKYParams& params, std::shared_ptr<PosePredictorBase> predictor, LiftOffDetector& liftOff);

    Utilities::Types::Basic::CovPose estimatePose(std::uint64_t time) override;
    std::shared_ptr<SensorDataBase> createSensorData(const Utilities::_MouseData& previous,
        const Utilities::_MouseData& current, std::int32_t flags, std::int32_t lastPoseLabel) override;

    const SensorKYParams& params() const { return m_params; }
    LiftOffDetector& liftOffDetector() const { return *m_liftOff; }

private:
    const SensorKYParams m_params;
    // The sensor offset as the pose is computed with it: in single precision.
    // Kept as floats, because GCC 12's SLP vectoriser drops a float round
    // trip of the two doubles when it is written inline.
    const float m_singleOffsetX;
    const float m_singleOffsetY;
    const std::shared_ptr<LiftOffDetector> m_liftOff;
};

} // namespace Hal
