#pragma once

#include <cstddef>
#include <cstdint>

// The entry of the typed settings format's fuzz target, shared by its
// fuzzer's main and the test that replays the seed corpus; false when the
// input broke an invariant.
namespace qpfuzz {

// A store file in the typed format, as the user (or a damaged disk) may
// leave it.
bool typedSettingsFile(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
