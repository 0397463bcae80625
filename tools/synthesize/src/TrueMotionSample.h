#pragma once

#include <foundation/hal/SensorDataBase.h>
#include <foundation/pose/Pose.h>

#include <string>

namespace synthesize {

// The sample a perfect motion sensor would give for a synthesised frame:
// the frame's true motion since the previous one.
class TrueMotionSample : public Hal::SensorDataBase {
public:
    explicit TrueMotionSample(const Utilities::Types::Basic::pose2& motion, std::uint64_t timestamp);

    float motionMagnitude() const override;
    void merge(const std::shared_ptr<SensorDataBase>& other) override;
    std::string typeName() const override { return "SensorDataSynthetic"; }
    std::string header() const override { return "id dx dy dphi"; }
    std::string dataLine() const override;

private:
    Utilities::Types::Basic::pose2 m_motion;
};

} // namespace synthesize
