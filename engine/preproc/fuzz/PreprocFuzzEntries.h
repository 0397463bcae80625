#pragma once

#include <cstddef>
#include <cstdint>

// The entry of the preprocessing's fuzz target, shared by its fuzzer's main
// and the test that replays the seed corpus; false when the input broke an
// invariant.
namespace qpfuzz {

// The colour balancer's cached tables as a damaged or foreign cache folder
// may hold them: the first byte picks where the bytes are cut into the
// slope and the intercept file.
bool balanceCache(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
