#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the preprocessing's fuzz targets, shared by each fuzzer's
// main and the test that replays the seed corpora; false when the input
// broke an invariant.
namespace qpfuzz {

// The colour balancer's cached tables as a damaged or foreign cache folder
// may hold them: the first byte picks where the bytes are cut into the
// slope and the intercept file.
bool balanceCache(const std::uint8_t* data, std::size_t size);

// A recording of the preprocessor's output read back for replay: the first
// byte picks whether the rest is the pose file (beside three valid frames)
// or the first frame's bitmap (beside a valid pose file of one pose).
bool preprocessorRecording(const std::uint8_t* data, std::size_t size);

// A calibration JSON file: read by the calibrated base and, when it names a
// small sound frame, by the CPU undistorter, which then undistorts a frame.
bool calibrationJson(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
