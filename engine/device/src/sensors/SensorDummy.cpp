/*
 * Estimates poses from the predictor alone: createSensorData ignores the mouse records, and
 * estimatePose only asks for a prediction at the given time.
 */
#include "device/sensors/SensorDummy.h"

#include "device/sensors/PosePredictor.h"

namespace Hal {

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

SensorDummy::SensorDummy(std::shared_ptr<PosePredictorBase> predictor)
    : SensorBase(std::move(predictor))
{
}

std::shared_ptr<SensorDataBase> SensorDummy::createSensorData(const Utilities::_MouseData& /*previous*/,
    const Utilities::_MouseData& /*current*/, std::int32_t /*flags*/, std::int32_t /*lastPoseLabel*/)
{
    return std::make_shared<SensorDataDummy>();
}

CovPose SensorDummy::estimatePose(std::uint64_t time)
{
    const pose2 predicted = m_predictor->predict(time);
    if (predicted == invalidPose) {
        // Without a prediction the pose is zero, label 3 marks it and the variances double, 8e-7
        // against 4e-7 in x. A later valid prediction sets the label back to 0.
        m_dummyLabel = 3;
        return CovPose(pose2{}, CovMatrix3::diagonal(8e-7, 8e-7, 8e-4));
    }
    m_dummyLabel = 0;
    return CovPose(predicted, CovMatrix3::diagonal(4e-7, 4e-7, 4e-4));
}

} // namespace Hal
