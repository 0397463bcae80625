#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the pose graph's fuzz targets, shared by each fuzzer's main
// and the test that replays the seed corpora; false when the input broke an
// invariant.
namespace qpfuzz {

// A g2o graph file: read, written and read back to the same graph, and
// turned into nodes and factors.
bool g2oGraph(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
