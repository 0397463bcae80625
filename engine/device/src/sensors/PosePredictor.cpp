#include "device/sensors/PosePredictor.h"

#include <foundation/logging/BaseLogger.h>

namespace Hal {

using Utilities::Types::Basic::pose2;

void PosePredictorBase::addSensorData(const std::shared_ptr<SensorDataBase>& sample)
{
    if (sample)
        m_sensorDataMap.emplace(sample->id(), sample);
}

void PosePredictorBase::addTrackedPose(const TrackedPose& record)
{
    if (record.firstSampleId == 0) {
        m_trackedPoseMap.clear();
        return;
    }
    m_trackedPoseMap.emplace(record.lastSampleId, record);
}

void PosePredictorBase::reset()
{
    m_sensorDataMap.clear();
    m_trackedPoseMap.clear();
}

pose2 PosePredictorBase::extrapolate(std::uint64_t time, double translationFactor, const char* logTag) const
{
    if (m_sensorDataMap.empty()) {
        LoggerSingleton::instance().logWarning(
            logTag, "Cannot estimate the pose! (m_sensorDataMap is empty)");
        return invalidPose;
    }
    if (time == 0)
        time = m_sensorDataMap.rbegin()->second->timestamp();
    if (m_trackedPoseMap.empty())
        return pose2{};

    const TrackedPose& last = m_trackedPoseMap.rbegin()->second;
    if (last.displacement == invalidPose)
        return invalidPose;
    const auto end = m_sensorDataMap.find(last.lastSampleId);
    const auto start = m_sensorDataMap.find(last.firstSampleId);
    // The tracker may name samples this sensor never received.
    if (end == m_sensorDataMap.end() || start == m_sensorDataMap.end())
        return invalidPose;

    const std::uint64_t tEnd = end->second->timestamp();
    const std::uint64_t tStart = start->second->timestamp();
    // Without elapsed time over the displacement there is no velocity, and a
    // present before its end would wrap the unsigned difference into a huge
    // factor: neither can be extrapolated.
    if (tEnd <= tStart || time < tEnd)
        return invalidPose;

    const double g = double(time - tEnd) / double(tEnd - tStart);
    const pose2& d = last.displacement;
    return {g * d.x * translationFactor, g * d.y * translationFactor, g * d.phi};
}

pose2 PosePredictorKY::predict(std::uint64_t time)
{
    return extrapolate(time, 0.9, "./desktop/utils/Driver.PosePredictor.PosePredictorKY");
}

pose2 PosePredictorLL::predict(std::uint64_t time)
{
    return extrapolate(time, 1.0, "./desktop/utils/Driver.PosePredictor.PosePredictorLL");
}

void PosePredictorFastTrackOnly::reset()
{
    m_hasTrackedPose = false;
    PosePredictorBase::reset();
}

pose2 PosePredictorFastTrackOnly::predict(std::uint64_t time)
{
    if (m_trackedPoseMap.empty())
        return pose2{};
    const TrackedPose& last = m_trackedPoseMap.rbegin()->second;
    if (last.displacement == invalidPose)
        return m_hasTrackedPose ? invalidPose : pose2{};
    m_hasTrackedPose = true;
    if (time == 0)
        return last.displacement;
    // A record without a frame span cannot be scaled to the present.
    if (last.frameSpan == 0)
        return invalidPose;
    return last.displacement * float(double(time) / double(last.frameSpan));
}

} // namespace Hal
