#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace Hal {

// One disturbance of a motion sensor's reading between two frames.
struct MouseNoise {
    double dx; // metres
    double dy; // metres
    double dphi; // radians
};

constexpr std::size_t kMouseNoiseRows = 1931;

// The fixed table of sensor disturbances the synthesizer adds to the poses
// it reports: centred close to zero, spread like a laser-and-gyro sensor's
// errors (a few tenths of a millimetre, a few milliradians), with rare large
// outliers. The same in every run.
const std::array<MouseNoise, kMouseNoiseRows>& mouseNoiseTable();

// The row a 32-bit draw selects: the draw divided by the bucket size of
// 2224219, or kMouseNoiseRows for a draw above the last whole bucket
// (1931 x 2224219 - 1), which is rejected so that every row is as likely.
constexpr std::size_t mouseNoiseRowOf(std::uint32_t value)
{
    return value > 4294966888u ? kMouseNoiseRows : value / 2224219u;
}

// A uniform choice of a row: 32-bit draws until one is not rejected.
std::size_t drawMouseNoiseRow(std::mt19937& generator);

} // namespace Hal
