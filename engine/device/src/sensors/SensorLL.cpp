/*
 * Derives a displacement from two lasers and judges how far to rely on it. SensorDataLL turns two
 * mouse records into counts for both lasers, replaces those of a lost laser and labels the sample.
 * For the current sample, SensorLL::estimatePose consults the laser checker, lets the estimator
 * compute the pose, and then widens the covariance for the frames covered and for any doubt raised
 * by the labels or the checker.
 */
#include "device/sensors/SensorLL.h"

#include "SampleText.h"

#include "device/sensors/CounterWrap.h"
#include "device/sensors/LaserChecker.h"

#include <foundation/logging/BaseLogger.h>

namespace Hal {

using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

namespace {
const char* const kSensorTag = "./desktop/utils/Driver.Sensor.SensorLL";
}

SensorDataLL::SensorDataLL(const Utilities::_MouseData& previous, const Utilities::_MouseData& current,
    std::int32_t flags, const SensorLL& sensor)
{
    m_laser1Sq = current.laserQuality;
    // The record's gyroscope fields carry the second laser here: gyroX its quality, gyroZ its x
    // and gyroY its y. Both y counts are negated in this constructor, so estimatePose passes them
    // on as they are.
    m_laser2Sq = current.gyroX;
    if (!(flags & SensorBase::EAxisMask_FirstLaserX))
        m_laser1Dx = wrappedDifference16(previous.laserX, current.laserX);
    if (!(flags & SensorBase::EAxisMask_FirstLaserY))
        m_laser1Dy = -wrappedDifference16(previous.laserY, current.laserY);
    if (!(flags & SensorBase::EAxisMask_SecondLaserX))
        m_laser2Dx = wrappedDifference16(previous.gyroZ, current.gyroZ);
    if (!(flags & SensorBase::EAxisMask_SecondLaserY))
        m_laser2Dy = -wrappedDifference16(previous.gyroY, current.gyroY);

    const std::int32_t lostBelow = sensor.params().liftoffSensitivityLaser;
    const bool firstLost = m_laser1Sq <= lostBelow;
    const bool secondLost = m_laser2Sq <= lostBelow;
    // A lost laser borrows the other's counts: with the first lost and the second at (4, -2), both
    // read (4, -2). If both are lost, both end up with the second's counts, and only label 3 shows
    // that they mean little. A quality equal to the limit counts as lost.
    if (firstLost) {
        m_laser1Dx = m_laser2Dx;
        m_laser1Dy = m_laser2Dy;
    }
    if (secondLost) {
        m_laser2Dx = m_laser1Dx;
        m_laser2Dy = m_laser1Dy;
    }
    if (firstLost && secondLost)
        m_poseLabel = 3;
    else if (firstLost)
        m_auxLabel = 1;
    else if (secondLost)
        m_auxLabel = 2;
}

float SensorDataLL::motionMagnitude() const
{
    // The lasers are averaged before squaring, so opposite readings of 10 and -10 cancel to 0.
    const float mx = float((m_laser1Dx + m_laser2Dx) / 2);
    const float my = float((m_laser1Dy + m_laser2Dy) / 2);
    return mx * mx + my * my;
}

void SensorDataLL::merge(const std::shared_ptr<SensorDataBase>& other)
{
    const auto* o = dynamic_cast<const SensorDataLL*>(other.get());
    if (!o) {
        LoggerSingleton::instance().logError(kSensorTag, "Cannot merge a %s into a SensorDataLL",
            other ? other->typeName().c_str() : "missing sample");
        return;
    }
    m_laser1Dx += o->m_laser1Dx;
    m_laser1Dy += o->m_laser1Dy;
    m_laser2Dx += o->m_laser2Dx;
    m_laser2Dy += o->m_laser2Dy;
    if (o->m_poseLabel == 3)
        m_poseLabel = 3;
    // Only a newer sample replaces the qualities and the laser label; an older or equally old one
    // just adds its counts and, if it has it, pose label 3.
    if (o->m_timestamp > m_timestamp) {
        m_timestamp = o->m_timestamp;
        m_laser1Sq = o->m_laser1Sq;
        m_laser2Sq = o->m_laser2Sq;
        m_auxLabel = o->m_auxLabel;
    }
    m_merged = true;
}

std::string SensorDataLL::header() const
{
    static const std::string line
        = sampleHeaderLine({"laser1Dx", "laser1Dy", "laser1Sq", "laser2Dx", "laser2Dy", "laser2Sq"});
    return line;
}

std::string SensorDataLL::dataLine() const
{
    return sampleDataLine(
        m_id, m_timestamp, {m_laser1Dx, m_laser1Dy, m_laser1Sq, m_laser2Dx, m_laser2Dy, m_laser2Sq});
}

SensorLL::SensorLL(const SensorLLParams& params, std::shared_ptr<PoseEstimatorAbstract> estimator,
    std::shared_ptr<LaserCheckerBase> laserChecker, std::shared_ptr<PosePredictorBase> predictor)
    : SensorBase(std::move(predictor))
    , m_params(params)
{
    m_estimator = std::move(estimator);
    m_laserChecker = std::move(laserChecker);
}

std::shared_ptr<SensorDataBase> SensorLL::createSensorData(const Utilities::_MouseData& previous,
    const Utilities::_MouseData& current, std::int32_t flags, std::int32_t /*lastPoseLabel*/)
{
    return std::make_shared<SensorDataLL>(previous, current, flags, *this);
}

CovPose SensorLL::estimatePose(std::uint64_t /*time*/)
{
    const auto* s = dynamic_cast<const SensorDataLL*>(m_currenstSensorData.get());
    if (!s) {
        LoggerSingleton::instance().logError(kSensorTag, "empty m_currenstSensorData");
        // Leaving here does not advance the sample id, so the next sample's frame count also
        // covers this gap.
        return CovPose(pose2{}, m_params.baseCovariance);
    }

    const double ax = s->laser1Dx(), ay = s->laser1Dy();
    const double bx = s->laser2Dx(), by = s->laser2Dy();
    // After a lost laser both pairs are equal, so comparing them cannot reveal the loss; the
    // labels tested below do.
    const std::int32_t stuck = m_laserChecker->updateStuckState(ax, ay, bx, by);
    m_hintKind = m_laserChecker->check(ax, ay, bx, by) ? 1 : 0;

    CovPose result = m_estimator->estimate(m_currenstSensorData);
    const double frames = advanceToSample(s->id());
    scaleCovariance(result.covariance, frames);
    scaleCovariance(result.covariance, frames);

    // One doubt is enough, and several do not add up: with 2 frames an element of 1e-6 becomes
    // 4e-6 and then 2e-5.
    if (s->poseLabel() != 0 || stuck != 0 || s->auxLabel() != 0 || m_hintKind == 0) {
        result.covariance.element(0) *= 5.0;
        result.covariance.element(2) *= 5.0;
        result.covariance.element(5) *= 5.0;
    }
    return result;
}

} // namespace Hal
