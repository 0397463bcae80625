#pragma once

#include <cstddef>
#include <cstdint>

// The entry of the image store's fuzz target, shared by its fuzzer's main
// and the test that replays the seed corpus; false when the input broke an
// invariant.
namespace qpfuzz {

// A memory-mapped image file: the first six bytes give the width, the
// height (16 bits each, little-endian) and the pixel format an image is
// laid over the file with; the rest is the file's content.
bool mappedImageFile(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
