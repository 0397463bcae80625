#pragma once

#include <cstdint>
#include <string>

namespace Hal {

// The column layout of the sensor-data file's lines: id in 5 characters,
// timestamp in 15, each of six values in 6, right-aligned, single-space
// separated; longer values are not cut.
std::string sampleHeaderLine(const char* const (&words)[6]);
std::string sampleDataLine(std::int32_t id, std::uint64_t timestamp, const std::int32_t (&values)[6]);

} // namespace Hal
