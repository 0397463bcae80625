#pragma once

#include "testsupport/GlTestContext.h"

#include <opencv2/core.hpp>

#include <cmath>

namespace gputest {

// value = 3 * column + row + offset in every colour channel, alpha 255:
// linear, so that bilinear sampling at any position is known exactly.
inline cv::Mat columnRamp(int rows, int columns, int channels, int offset = 0)
{
    cv::Mat ramp(rows, columns, CV_8UC(channels));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int k = 0; k < channels; ++k)
                ramp.ptr<std::uint8_t>(r)[c * channels + k]
                    = std::uint8_t(k == 3 ? 255 : cv::saturate_cast<std::uint8_t>(3 * c + r + offset));
    return ramp;
}

// A smooth grid of dark lines on bright paper, in every colour channel.
inline cv::Mat paperGrid(int rows, int columns, int channels)
{
    cv::Mat grid(rows, columns, CV_8UC(channels));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double lines = std::cos(2 * M_PI * c / 12.0) * std::cos(2 * M_PI * r / 10.0);
            const std::uint8_t value = cv::saturate_cast<std::uint8_t>(140 + 90 * lines);
            for (int k = 0; k < channels; ++k)
                grid.ptr<std::uint8_t>(r)[c * channels + k] = k == 3 ? 255 : std::uint8_t(value - 10 * k);
        }
    return grid;
}

} // namespace gputest
