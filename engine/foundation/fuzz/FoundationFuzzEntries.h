#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the engine foundation's fuzz targets, shared by each
// fuzzer's main and the test that replays the seed corpora; false when the
// input broke an invariant.
namespace qpfuzz {

// JSON configuration text: parsed, read with every typed read, and written
// back to text that parses to the same store.
bool jsonConfiguration(const std::uint8_t* data, std::size_t size);

// Sensor sample text: the bytes as a gyroscope file and as a homography file.
bool sensorSampleText(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
