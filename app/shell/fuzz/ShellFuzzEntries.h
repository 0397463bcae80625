#pragma once

#include <cstddef>
#include <cstdint>

// The entry of the shell's fuzz target, shared by its fuzzer's main and the
// test that replays the seed corpus; false when the input broke an
// invariant.
namespace qpfuzz {

// What another process hands the running program: the bytes, cut at zero
// bytes, are a command line (the first argument the program's own name) and
// each piece a message of a later start.
bool instanceMessage(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
