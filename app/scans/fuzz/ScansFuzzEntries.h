#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the scan store's fuzz targets, shared by each fuzzer's
// main and the test that replays the seed corpora; false when the input
// broke an invariant.
namespace qpfuzz {

// A scan image file as the scan store reads it back from its swap folder.
bool scanImageFile(const std::uint8_t* data, std::size_t size);

// An image file the user opens (Ctrl+O, a drop), in any format Qt reads:
// decoded only within the pixel limit.
bool openedImage(const std::uint8_t* data, std::size_t size);

// The HTML of an OCR page read back to make its image references absolute:
// nothing changes but the inserted folder.
bool ocrHtmlRewrite(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
