/*
 * Turns the counts of one laser and a gyroscope into a camera displacement. SensorDataKY takes the
 * counter differences between two mouse records and asks the sensor's lift-off detector for a
 * label. Once setCurrentSample has made the sample current, estimatePose chooses its source by
 * that label: prediction plus gyroscope if it is not 0, laser plus gyroscope otherwise. Samples
 * can be merged before the estimate, which adds up their counts.
 */
#include "device/sensors/SensorKY.h"

#include "SampleText.h"

#include "device/sensors/CounterWrap.h"
#include "device/sensors/PosePredictor.h"

#include <foundation/logging/BaseLogger.h>

#include <cmath>
#include <cstdlib>

namespace Hal {

using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

SensorDataKY::SensorDataKY(const Utilities::_MouseData& previous, const Utilities::_MouseData& current,
    std::int32_t flags, const SensorKY& sensor)
{
    m_laserSq = current.laserQuality;
    // A masked axis keeps its initial value, while the gyroscope differences are taken whatever
    // the flags say.
    if (!(flags & SensorBase::EAxisMask_FirstLaserX))
        m_laserDx = wrappedDifference16(previous.laserX, current.laserX);
    if (!(flags & SensorBase::EAxisMask_FirstLaserY))
        m_laserDy = wrappedDifference16(previous.laserY, current.laserY);
    m_gyroDz = wrappedDifference16(previous.gyroZ, current.gyroZ);
    m_gyroDy = wrappedDifference16(previous.gyroY, current.gyroY);
    m_gyroDx = wrappedDifference8(previous.gyroX, current.gyroX);

    const SensorKYParams& params = sensor.params();
    m_auxLabel = sensor.liftOffDetector().step(
        m_id, m_laserSq >= params.liftoffSensitivityLaser, std::abs(m_gyroDy) > params.liftoffSensitivityRot);
}

float SensorDataKY::motionMagnitude() const
{
    // Merged samples add up their counts; 64 bits keep the squares exact.
    const std::int64_t dx = m_laserDx;
    const std::int64_t dy = m_laserDy;
    return float(dx * dx + dy * dy);
}

void SensorDataKY::merge(const std::shared_ptr<SensorDataBase>& other)
{
    // The cast yields null both for a missing sample and for one of another type; either way this
    // sample stays unchanged.
    const auto* o = dynamic_cast<const SensorDataKY*>(other.get());
    if (!o) {
        LoggerSingleton::instance().logError("./desktop/utils/Driver.Sensor.SensorKY",
            "Cannot merge a %s into a SensorDataKY", other ? other->typeName().c_str() : "missing sample");
        return;
    }
    m_laserDx += o->m_laserDx;
    m_laserDy += o->m_laserDy;
    m_gyroDx += o->m_gyroDx;
    m_gyroDy += o->m_gyroDy;
    m_gyroDz += o->m_gyroDz;
    // The newer sample decides quality and label. Otherwise the lower quality wins: 40 merged with
    // an older 25 gives 25, so the weaker reading is not hidden.
    if (o->m_timestamp > m_timestamp) {
        m_timestamp = o->m_timestamp;
        m_laserSq = o->m_laserSq;
        m_auxLabel = o->m_auxLabel;
    } else if (o->m_laserSq < m_laserSq) {
        m_laserSq = o->m_laserSq;
    }
    if (o->m_poseLabel == 3)
        m_poseLabel = 3;
    m_merged = true;
}

std::string SensorDataKY::header() const
{
    // Built on the first call and then reused. The names must stay in the order in which dataLine
    // writes the values.
    static const std::string line
        = sampleHeaderLine({"laserDx", "laserDy", "laserSq", "gyroDx", "gyroDy", "gyroDz"});
    return line;
}

std::string SensorDataKY::dataLine() const
{
    return sampleDataLine(m_id, m_timestamp, {m_laserDx, m_laserDy, m_laserSq, m_gyroDx, m_gyroDy, m_gyroDz});
}

SensorKY::SensorKY(const SensorKYParams& params, std::shared_ptr<PosePredictorBase> predictor,
    std::shared_ptr<LiftOffDetector> liftOff)
    : SensorBase(std::move(predictor))
    , m_params(params)
    , m_singleOffsetX(float(params.sensorOffsetX))
    , m_singleOffsetY(float(params.sensorOffsetY))
    , m_liftOff(liftOff ? std::move(liftOff) : std::make_shared<LiftOffDetector>())
{
}

// Wraps a detector owned by the caller: the shared pointer has no owner behind it, so it deletes
// nothing and keeps nothing alive. It still tests as non-null, so the main constructor keeps it
// instead of creating its own. The detector must outlive the sensor.
SensorKY::SensorKY(
    const SensorKYParams& params, std::shared_ptr<PosePredictorBase> predictor, LiftOffDetector& liftOff)
    : SensorKY(
        params, std::move(predictor), std::shared_ptr<LiftOffDetector>(std::shared_ptr<void>(), &liftOff))
{
}

std::shared_ptr<SensorDataBase> SensorKY::createSensorData(const Utilities::_MouseData& previous,
    const Utilities::_MouseData& current, std::int32_t flags, std::int32_t /*lastPoseLabel*/)
{
    return std::make_shared<SensorDataKY>(previous, current, flags, *this);
}

CovPose SensorKY::estimatePose(std::uint64_t /*time*/)
{
    const auto* s = dynamic_cast<const SensorDataKY*>(m_currenstSensorData.get());
    if (!s) {
        LoggerSingleton::instance().logError(
            "./desktop/utils/Driver.Sensor.SensorKY", "empty m_currenstSensorData");
        // No motion known: no displacement, with one frame's uncertainty
        // rather than a covariance claiming certainty.
        return CovPose(pose2{}, m_params.baseCovariance);
    }

    CovPose result(pose2{}, m_params.baseCovariance);
    const double frames = advanceToSample(s->id());
    // The covariance grows with the square of the frame count, hence two calls: 3 frames give a
    // factor of 9.
    scaleCovariance(result.covariance, frames);
    scaleCovariance(result.covariance, frames);

    // The bias is in raw counts and comes off before scaling: 110 counts, bias 10 and scaling 0.01
    // give -1.
    const float dphi = -float((double(s->gyroDz()) - m_params.gyroBias) * m_params.gyroScaling);

    if (s->auxLabel() != 0) {
        // Only x and y can come from the prediction: phi is overwritten with the gyroscope's value
        // below, and without a valid prediction x and y stay zero.
        const pose2 predicted = m_predictor->predict(0);
        if (predicted != invalidPose)
            result.pose = predicted;
        result.covariance.element(0) *= 5.0;
        result.covariance.element(2) *= 5.0;
        result.pose.phi = dphi;
    } else if (s->laserDx() != 0 || s->laserDy() != 0 || std::abs(s->gyroDz()) <= kStillLaserGyroLimit) {
        const double tx = s->laserDx() * m_params.laserScaling;
        const double ty = -s->laserDy() * m_params.laserScaling;
        const double vx = m_singleOffsetX;
        const double vy = m_singleOffsetY;
        // Without a turn the offset cancels out and the pose is (tx, ty). A quarter turn with
        // offset (1, 0) and displacement (1, 1) gives (0, 0): the sensor moved, the camera did
        // not.
        const double c = std::cos(double(dphi));
        const double sn = std::sin(double(dphi));
        // The sensor's displacement t, turned into the camera's: a rotation
        // by dphi about the camera's origin moves the sensor as well.
        result.pose.x = c * (tx - vx) - sn * (ty - vy) + vx;
        result.pose.y = sn * (tx - vx) + c * (ty - vy) + vy;
        result.pose.phi = dphi;
    }
    // Otherwise the laser reports no motion at all while the gyroscope turns
    // fast: neither is trusted, and the pose stays zero.
    return result;
}

} // namespace Hal
