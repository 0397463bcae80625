#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace scannersim {

// A page of the caller's for the simulator to scan instead of its drawn test
// page: any picture of a page, at the resolution it was made for.
//
// The page as the renderer takes it (8-bit, three channels, BGR): grey and
// alpha pictures are converted; an empty matrix when the picture is empty,
// of another depth, or too small or too large to be a page (the reason goes
// to `error`).
cv::Mat asPagePicture(const cv::Mat& picture, std::string* error = nullptr);
// The picture file at `path` as a page; empty, with the reason, when it
// cannot be read or is no page (as above).
cv::Mat readPagePicture(const std::string& path, std::string* error = nullptr);
// Whether `dotsPerInch` is a resolution a page can have been made at.
bool isPageResolution(int dotsPerInch);

} // namespace scannersim
