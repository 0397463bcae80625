#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace scanquality {

// Kinds of page a user scans, each with its own share of ink and blank
// paper, drawn at run time with the system's fonts (DejaVu) and pictures.
enum class PageKind {
    SparseLetter, // a letterhead, a few short paragraphs and a signature: about 1 % ink
    ManualPage, // prose and a code block between wide margins
    PhotoPage, // pictures with captions under a heading
    DenseSmallPrint, // columns of small print from edge to edge
};

const std::vector<PageKind>& allPageKinds();
std::string pageKindName(PageKind kind); // "letter", "manual", "photo", "small-print"

// The page at the simulated camera's resolution (scannersim::kPageDotsPerInch,
// one page pixel per camera pixel), 8-bit BGR, white paper. The layout
// follows the size (an A4 sheet is 2729 x 3857); the same seed draws the
// same page. Makes the process's Qt GUI application on the offscreen
// platform if there is none yet: fonts need one. Throws std::runtime_error when the process runs a Qt
// application without a GUI, or the page is smaller than 700 x 900.
cv::Mat drawCorpusPage(PageKind kind, cv::Size size, std::uint32_t seed = 1);

// The share of the page's pixels that are ink (darker than mid grey).
double inkShare(const cv::Mat& page);

} // namespace scanquality
