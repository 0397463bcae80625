#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the Facebook extension's fuzz targets, shared by each
// fuzzer's main and the test that replays the seed corpora; false when the
// input broke an invariant.
namespace qpfuzz {

// A Graph API reply, read as the window reads it: a member named as an
// error is the unknown error, whatever the reply gave for it.
bool facebookReply(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
