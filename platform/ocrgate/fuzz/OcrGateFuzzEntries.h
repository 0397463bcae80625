#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the OCR library's fuzz targets, shared by each fuzzer's
// main and the test that replays the seed corpora; false when the input
// broke an invariant.
namespace qpfuzz {

// The hOCR the page reader reads back from Tesseract, turned into the HTML
// output: the first line is the path the user chose for the HTML, the rest
// the hOCR. The page shows its image where it should and stays well-formed
// when the hOCR was.
bool hocrHtml(const std::uint8_t* data, std::size_t size);

// A page read with Tesseract (English) into every output the reader writes:
// the first bytes pick the page's size, format and resolution, the rest are
// its pixels. Each output is written, or the reading fails with a reason.
bool ocrPageReader(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
