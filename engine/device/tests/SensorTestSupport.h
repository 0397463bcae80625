#pragma once

#include <device/sensors/MouseData.h>

#include <foundation/hal/SensorDataBase.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace sensortest {

// A sample whose motion, label and time a test chooses. Merging adds the
// motion, notes the merged ids, and takes the newer time.
class TestSample : public Hal::SensorDataBase {
public:
    explicit TestSample(std::uint64_t timestamp = 0, float motion = 0.0f, std::int32_t poseLabel = 0)
        : m_motion(motion)
    {
        m_timestamp = timestamp;
        m_poseLabel = poseLabel;
    }

    float motionMagnitude() const override { return m_motion; }
    void merge(const std::shared_ptr<Hal::SensorDataBase>& other) override
    {
        const auto* o = static_cast<const TestSample*>(other.get());
        m_motion += o->m_motion;
        mergedIds.push_back(o->id());
        if (o->m_timestamp > m_timestamp)
            m_timestamp = o->m_timestamp;
        if (o->m_poseLabel == 3)
            m_poseLabel = 3;
        m_merged = true;
    }

    float motion() const { return m_motion; }
    std::vector<std::int32_t> mergedIds;

private:
    float m_motion;
};

// A sample whose id is not 0, which predictors read as "clear the history".
inline std::shared_ptr<TestSample> sampleAt(
    std::uint64_t timestamp, float motion = 0.0f, std::int32_t label = 0)
{
    auto sample = std::make_shared<TestSample>(timestamp, motion, label);
    if (sample->id() == 0)
        sample = std::make_shared<TestSample>(timestamp, motion, label);
    return sample;
}

// A raw record of the laser-and-gyro configuration.
inline Utilities::_MouseData rawRecord(std::int32_t laserX, std::int32_t laserY, std::uint8_t laserQuality,
    std::int32_t gyroZ = 0, std::int32_t gyroY = 0, std::uint8_t gyroX = 0)
{
    Utilities::_MouseData record;
    record.laserX = laserX;
    record.laserY = laserY;
    record.laserQuality = laserQuality;
    record.gyroZ = gyroZ;
    record.gyroY = gyroY;
    record.gyroX = gyroX;
    return record;
}

} // namespace sensortest
