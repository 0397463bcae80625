#pragma once

#include "device/sensors/MouseData.h"
#include "device/sensors/TrackedPose.h"

#include <foundation/hal/SensorDataBase.h>
#include <foundation/pose/CovPose.h>

#include <cstdint>
#include <memory>

namespace Utilities {
class UserData;
}

namespace Hal {

class LaserCheckerBase;
class PoseEstimatorAbstract;
class PosePredictorBase;

// A motion sensor of the scanner: makes a sample from two consecutive raw
// records (on the frame-delivering thread) and, for the sample of the frame
// being delivered, estimates the camera's pose change since the previous
// estimate with a covariance (on the thread that takes frames). Not locked.
class SensorBase {
public:
    // previousSampleId before the first estimate.
    static constexpr std::int32_t kNoPreviousSample = -131313;

    // Axes createSensorData leaves at 0.
    enum EAxisMask : std::int32_t {
        EAxisMask_FirstLaserX = 0x1,
        EAxisMask_FirstLaserY = 0x2,
        EAxisMask_SecondLaserX = 0x4,
        EAxisMask_SecondLaserY = 0x8,
    };

    explicit SensorBase(std::shared_ptr<PosePredictorBase> predictor);
    virtual ~SensorBase();
    SensorBase(const SensorBase&) = delete;
    SensorBase& operator=(const SensorBase&) = delete;

    // Hands the sample to the predictor's history, then makes it current.
    void setCurrentSample(const std::shared_ptr<SensorDataBase>& sample);
    const std::shared_ptr<SensorDataBase>& currentSample() const { return m_currenstSensorData; }

    // The pose change for the current sample. The laser sensors ignore time;
    // the dummy sensor hands it to its predictor.
    virtual Utilities::Types::Basic::CovPose estimatePose(std::uint64_t time) = 0;
    // The current sample's labels, 0 without one.
    virtual std::int32_t currentPoseLabel() const;
    virtual std::int32_t currentAuxLabel() const;
    // The sample of the motion from previous to current. flags: EAxisMask
    // bits; lastPoseLabel is not used by any sensor.
    virtual std::shared_ptr<SensorDataBase> createSensorData(const Utilities::_MouseData& previous,
        const Utilities::_MouseData& current, std::int32_t flags, std::int32_t lastPoseLabel)
        = 0;
    // Forwards the tracker's displacement to the predictor.
    virtual void addTrackedPose(const TrackedPose& record);

    // Pose-hint kind of the last estimate: 1 unless the two-laser sensor
    // found its lasers inconsistent.
    std::uint8_t hintKind() const { return m_hintKind; }
    std::int32_t previousSampleId() const { return m_previousSampleId; }

    const std::shared_ptr<PoseEstimatorAbstract>& estimator() const { return m_estimator; }
    const std::shared_ptr<LaserCheckerBase>& laserChecker() const { return m_laserChecker; }
    const std::shared_ptr<PosePredictorBase>& predictor() const { return m_predictor; }

protected:
    // The frames elapsed since the previous estimate, for scaling the
    // covariance (the first estimate counts one); records this sample as the
    // previous one.
    std::int32_t advanceToSample(std::int32_t sampleId);

    std::shared_ptr<SensorDataBase> m_currenstSensorData;
    std::shared_ptr<PoseEstimatorAbstract> m_estimator;
    std::shared_ptr<LaserCheckerBase> m_laserChecker;
    std::shared_ptr<PosePredictorBase> m_predictor;
    std::uint8_t m_hintKind = 1;
    std::int32_t m_previousSampleId = kNoPreviousSample;
};

// Multiplies all six covariance entries by factor.
void scaleCovariance(Utilities::Types::Basic::CovMatrix3& covariance, double factor);

// Builds a complete sensor for one sensor configuration from the scanner's
// calibration record and the current driver settings.
class SensorFactoryAbstract {
public:
    SensorFactoryAbstract() = default;
    virtual ~SensorFactoryAbstract() = default;
    SensorFactoryAbstract(const SensorFactoryAbstract&) = delete;
    SensorFactoryAbstract& operator=(const SensorFactoryAbstract&) = delete;

    virtual std::shared_ptr<SensorBase> createSensor(const Utilities::UserData& userData) = 0;
};

} // namespace Hal
