#pragma once

#include <cstdint>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace benchsupport {

// A page of smoothed random texture (gray levels 10 to 245) for views that
// features and descriptors can be found in; the same for the same seed.
inline cv::Mat texturedPage(int rows, int columns, int seed, double blur)
{
    cv::Mat noise(rows, columns, CV_8UC1);
    cv::RNG random(static_cast<std::uint64_t>(seed));
    random.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat smooth;
    cv::GaussianBlur(noise, smooth, cv::Size(0, 0), blur);
    cv::normalize(smooth, smooth, 10, 245, cv::NORM_MINMAX);
    return smooth;
}

} // namespace benchsupport
