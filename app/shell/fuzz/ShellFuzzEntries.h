#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the shell's fuzz targets, shared by each fuzzer's main and
// the test that replays the seed corpora; false when the input broke an
// invariant.
namespace qpfuzz {

// What another process hands the running program: the bytes, cut at zero
// bytes, are a command line (the first argument the program's own name) and
// each piece a message of a later start.
bool instanceMessage(const std::uint8_t* data, std::size_t size);

// An autostart entry as another program may have left it: read, and the
// program it starts (and the bytes as a program path) written as the
// program writes its own entry and read back to the same program.
bool autostartEntry(const std::uint8_t* data, std::size_t size);

// The installed firmware manifest ("firmware.sha256"): a digest it gives is
// the 64 hexadecimal digits of one of its lines, in lower case.
bool firmwareManifest(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
