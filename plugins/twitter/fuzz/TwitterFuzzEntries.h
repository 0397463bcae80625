#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the Twitter extension's fuzz targets, shared by each
// fuzzer's main and the test that replays the seed corpora; false when the
// input broke an invariant.
namespace qpfuzz {

// A reply of the service: the first byte picks the login's key=value form
// (every pair read has a key and a value) or the upload's and status's JSON,
// read as the window reads it, its nesting bounded first.
bool twitterReply(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
