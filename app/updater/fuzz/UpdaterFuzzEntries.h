#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the updater's fuzz targets, shared by each fuzzer's main
// and the test that replays the seed corpora; false when the input broke an
// invariant.
namespace qpfuzz {

// An update server's reply or the saved download summary: read as the
// record of an update and as one component. A record that reads writes a
// document that reads again to the same components.
bool updateRecord(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
