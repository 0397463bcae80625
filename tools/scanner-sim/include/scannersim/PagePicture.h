#pragma once

#include <opencv2/core.hpp>

#include <cstdint>

namespace scannersim {

// A printed page drawn at run time: a heading, columns of text lines,
// boxes, rules, a table and a few figures, black on white, so a sweep over
// it shows the texture a tracker needs. The same seed draws the same page.
// `dotsPerInch` sets the size: an A4 sheet at 200 dpi is 1654 × 2339.
cv::Mat drawPagePicture(int dotsPerInch = 200, std::uint32_t seed = 1);
// The size drawPagePicture gives at this resolution.
cv::Size pagePictureSize(int dotsPerInch);

} // namespace scannersim
