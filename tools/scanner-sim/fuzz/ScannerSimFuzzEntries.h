#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the scanner simulator's fuzz targets, shared by each
// fuzzer's main and the test that replays the seed corpora; false when the
// input broke an invariant.
namespace qpfuzz {

// A picture file given as the page (scan-page's and scanner-sim's --page):
// a page it gives is three 8-bit channels within the page's bounds.
bool pagePicture(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
