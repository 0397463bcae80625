#pragma once

#include "device/sensors/MouseData.h"

#include <foundation/frame/SharedIplImage.h>
#include <foundation/hal/SensorDataBase.h>
#include <foundation/timing/WallClock.h>

#include <boost/circular_buffer.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace Hal {

class SensorBase;

// Pairs each camera frame with the motion counters that belong to it and
// makes its sensor sample. The scanner's counters lag its frames: a frame
// waits imageDelay pushes and is then paired with counters interpolated
// between consecutive raw records. One run of video owns one synchroniser;
// push and output run on the frame-delivering thread, without a lock.
//
// Every ring is allocated at construction; a push copies records by value
// and allocates nothing but the new sample.
class SampleSynchronizer {
public:
    using Frame = Utilities::Types::Basic::SharedIplImage;
    using Extra = std::shared_ptr<void>;

    struct Settings {
        // Pushes a frame waits before it is output.
        std::int32_t imageDelay = 0;
        // Ring indices of the composed records whose laser and gyroscope
        // values pair with the frame.
        std::int32_t laserIndex = 0;
        std::int32_t gyroIndex = 0;
        // Interpolate the laser quality as a counter; otherwise take the
        // smaller of the two records'.
        bool interpolateLaserQuality = false;
        // Fractions of the way from the previous raw record to the current
        // one; 0 switches the interpolation off, others are clamped to 0..1.
        float laserFraction = 0.0f;
        float gyroFraction = 0.0f;
        // Interpolate gyroX as a counter; otherwise the smaller value.
        bool interpolateGyroX = true;
    };

    // The wireless scanner's delay and interpolation for its product, and
    // none for every other product.
    static Settings settingsForProduct(int product);

    // Negative delays and indices count as 0.
    SampleSynchronizer(std::shared_ptr<SensorBase> sensor, const Settings& settings,
        const Utilities::WallClock& clock = Utilities::WallClock::system());

    // One frame with its raw record; flags go to the sensor's createSensorData.
    void push(const Frame& frame, const Extra& extra, const Utilities::_MouseData& raw, std::int32_t flags);

    // The frame due by the last push (empty when none is due) and the sample
    // of the last frame that was output.
    std::pair<Frame, std::shared_ptr<SensorDataBase>> output() const { return {m_outFrame, m_outSample}; }
    const Frame& outputFrame() const { return m_outFrame; }
    const Extra& outputExtra() const { return m_outExtra; }
    const std::shared_ptr<SensorDataBase>& outputSample() const { return m_outSample; }

    const Settings& settings() const { return m_settings; }

private:
    Utilities::_MouseData compose(
        const Utilities::_MouseData& previous, const Utilities::_MouseData& current) const;

    std::shared_ptr<SensorBase> m_sensor;
    const Settings m_settings;
    const Utilities::WallClock& m_clock;

    // Newest entry first in every ring.
    boost::circular_buffer<Frame> m_frameRing;
    boost::circular_buffer<Extra> m_extraRing;
    boost::circular_buffer<Utilities::_MouseData> m_rawHistory;
    boost::circular_buffer<std::optional<Utilities::_MouseData>> m_composedRing;
    boost::circular_buffer<std::uint64_t> m_timeRing;

    Extra m_outExtra;
    Frame m_outFrame;
    std::shared_ptr<SensorDataBase> m_outSample;
    Utilities::_MouseData m_previousComposed;
    std::int32_t m_lastPoseLabel = 0;
};

} // namespace Hal
