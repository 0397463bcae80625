#pragma once

#include <cstdint>

namespace Utilities {

// The scanner's cumulative motion counters at one frame, copied by value.
// The laser-and-gyro configuration uses the fields as named; the two-laser
// configuration puts its second laser into the gyroscope slots (gyroZ and
// gyroY its x and y, gyroX its quality). Counters are cumulative and wrap:
// only the low 16 bits of the int32 counters carry data, and gyroX wraps at 8 bits.
struct _MouseData {
    std::int32_t reserved0 = 0;
    std::int32_t laserX = 0;
    std::int32_t laserY = 0;
    // Heads of the device data's sensor blocks; carried for the logs only.
    std::uint32_t laserBlockValue = 0;
    std::int32_t gyroZ = 0;
    std::int32_t gyroY = 0;
    std::uint32_t gyroBlockValue = 0;
    // Laser surface-quality count.
    std::uint8_t laserQuality = 0;
    std::uint8_t gyroX = 0;
    std::uint8_t reservedFlag0 = 0;
    std::uint8_t reservedFlag1 = 0;
    std::int32_t reserved1 = 0;
    // Non-zero when the record comes without a camera frame.
    std::int32_t noImage = 0;
};

} // namespace Utilities
