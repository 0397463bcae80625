#pragma once

#include <cstdint>

namespace imgproc {

// Binomial smoothing of 8-bit single-channel images, borders replicating the
// nearest edge pixel. Source and destination may be the same buffer with the
// same step: each output row is written only after every source row it needs
// has been read, so in-place results are exact. Steps are in bytes.
//
// 3 x 3 kernel (1 2 1) x (1 2 1): (sum + 8) >> 4.
void smoothBinomial3(const std::uint8_t* source, int width, int height, int sourceStep,
    std::uint8_t* destination, int destinationStep);
// 5 x 5 kernel (1 4 6 4 1) x (1 4 6 4 1): (sum + 128) >> 8.
void smoothBinomial5(const std::uint8_t* source, int width, int height, int sourceStep,
    std::uint8_t* destination, int destinationStep);

} // namespace imgproc
