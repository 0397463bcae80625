#pragma once

#include <foundation/pose/Pose.h>

#include <cstdint>

namespace Hal {

// A displacement between two frames measured by the HAL's caller (the
// tracker) and fed back to the sensor, whose predictor extrapolates it while
// the sensor cannot measure the motion itself.
struct TrackedPose {
    // Sample at which the displacement starts; 0 clears the predictor's history.
    std::int32_t firstSampleId = 0;
    // Sample at which it ends; the key of the predictor's history.
    std::int32_t lastSampleId = 0;
    std::int32_t reserved0 = 0;
    std::int32_t reserved1 = 0;
    // The number of frames the displacement spans, for the image-only predictor.
    std::int32_t frameSpan = 0;
    std::int32_t reserved2 = 0;
    Utilities::Types::Basic::pose2 displacement;
};

// What predictors return when they cannot predict; compared with exact equality.
inline const Utilities::Types::Basic::pose2 invalidPose{13.1313131, 13.1313131, 13.1313131};

} // namespace Hal
