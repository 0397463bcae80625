/*
 * Holds the state that concrete sensors share: the predictor, the current sample and the id of the
 * last sample counted. setCurrentSample has to run before the labels describe a sample; pose
 * estimates then use advanceToSample and scaleCovariance to widen their uncertainty by the frames
 * covered.
 */
#include "device/sensors/SensorBase.h"

#include "device/sensors/LaserChecker.h"
#include "device/sensors/PoseEstimatorLL.h"
#include "device/sensors/PosePredictor.h"

namespace Hal {

SensorBase::SensorBase(std::shared_ptr<PosePredictorBase> predictor)
    : m_predictor(std::move(predictor))
{
}

SensorBase::~SensorBase() = default;

void SensorBase::setCurrentSample(const std::shared_ptr<SensorDataBase>& sample)
{
    m_predictor->addSensorData(sample);
    m_currenstSensorData = sample;
}

std::int32_t SensorBase::currentPoseLabel() const
{
    return m_currenstSensorData ? m_currenstSensorData->poseLabel() : 0;
}

std::int32_t SensorBase::currentAuxLabel() const
{
    return m_currenstSensorData ? m_currenstSensorData->auxLabel() : 0;
}

void SensorBase::addTrackedPose(const TrackedPose& record)
{
    m_predictor->addTrackedPose(record);
}

// Call it once per sample: ids 10 and then 13 give 1 and 3, and a repeated 13 gives 0, which would
// scale a covariance to nothing.
std::int32_t SensorBase::advanceToSample(std::int32_t sampleId)
{
    if (m_previousSampleId == kNoPreviousSample)
        m_previousSampleId = sampleId - 1;
    const std::int32_t frames = sampleId - m_previousSampleId;
    m_previousSampleId = sampleId;
    return frames;
}

void scaleCovariance(Utilities::Types::Basic::CovMatrix3& covariance, double factor)
{
    for (std::size_t k = 0; k < Utilities::Types::Basic::CovMatrix3::kStorageSize; ++k)
        covariance.element(k) *= factor;
}

} // namespace Hal
