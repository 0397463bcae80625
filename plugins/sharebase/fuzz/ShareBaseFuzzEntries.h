#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the share base's fuzz targets, shared by each fuzzer's main
// and the test that replays the seed corpora; false when the input broke an
// invariant.
namespace qpfuzz {

// A credentials file (token.res) as the share base reads it: the key, the
// secret and the extra value, each at most one block long and cut before
// its first blank.
bool credentialsFile(const std::uint8_t* data, std::size_t size);

// A login value stored the old way (compressed, then scrambled), as a store
// gives it back: it reads as a text no longer than the bound of the old
// form, or as nothing.
bool storedLogin(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
