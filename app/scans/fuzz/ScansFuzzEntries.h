#pragma once

#include <cstddef>
#include <cstdint>

// The entry of the scan store's fuzz target, shared by its fuzzer's main
// and the test that replays the seed corpus; false when the input broke an
// invariant.
namespace qpfuzz {

// A scan image file as the scan store reads it back from its swap folder.
bool scanImageFile(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
