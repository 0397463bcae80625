#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Hal {

// The motion-sensor sample of one frame: the base of the device layer's
// sensor samples. Every sample takes the next id of one process-wide
// counter when it is made; nothing resets the counter.
class SensorDataBase {
public:
    SensorDataBase();
    virtual ~SensorDataBase() = default;

    // A measure of the sample's planar motion.
    virtual float motionMagnitude() const = 0;
    // Folds another sample of the same kind into this one.
    virtual void merge(const std::shared_ptr<SensorDataBase>& other) = 0;
    // Texts of the sensor-data file: class name, column header, one line.
    virtual std::string typeName() const { return "SensorDataBase"; }
    virtual std::string header() const { return "Header"; }
    virtual std::string dataLine() const { return "Data"; }

    std::int32_t id() const { return m_id; }
    // Host time of the sample's frame, milliseconds since the epoch.
    std::uint64_t timestamp() const { return m_timestamp; }
    void setTimestamp(std::uint64_t timestamp) { m_timestamp = timestamp; }
    bool isMerged() const { return m_merged; }
    std::int32_t poseLabel() const { return m_poseLabel; }
    std::int32_t auxLabel() const { return m_auxLabel; }

protected:
    SensorDataBase(const SensorDataBase&) = default;
    SensorDataBase& operator=(const SensorDataBase&) = default;

    std::int32_t m_id;
    std::uint64_t m_timestamp = 0;
    bool m_merged = false;
    std::int32_t m_poseLabel = 0;
    std::int32_t m_auxLabel = 0;
};

} // namespace Hal
