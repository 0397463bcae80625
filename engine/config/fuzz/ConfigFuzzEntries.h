#pragma once

#include <cstddef>
#include <cstdint>

// The entry of the engine configuration's fuzz target, shared by its
// fuzzer's main and the test that replays the seed corpus; false when the
// input broke an invariant.
namespace qpfuzz {

// An XML import of the engine configuration: the bytes as a profiles
// document and as a settings dump.
bool engineConfigXml(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
