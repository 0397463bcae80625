#pragma once

#include <device/hwdata/SamplingPoint.h>
#include <foundation/frame/SharedIplImage.h>

#include <opencv2/core.hpp>

#include <functional>

namespace balancetest {

// Calibration level of channel c at table pixel (x, y).
using Level = std::function<double(int c, double x, double y)>;

// Samples on a regular lattice that reaches the table's last row and column.
inline Utilities::SamplingPointList samplesOf(const Level& level, int width, int height, int spacing = 8)
{
    Utilities::SamplingPointList points;
    for (int y = 0;; y += spacing) {
        y = std::min(y, height - 1);
        for (int x = 0;; x += spacing) {
            x = std::min(x, width - 1);
            Utilities::SamplingPoint point;
            point.x = short(x);
            point.y = short(y);
            for (int c = 0; c < 3; ++c)
                point.values[std::size_t(c)] = cv::saturate_cast<unsigned char>(level(c, x, y));
            points.push_back(point);
            if (x == width - 1)
                break;
        }
        if (y == height - 1)
            break;
    }
    return points;
}

inline Utilities::Types::Basic::SharedIplImage image8(int width, int height, int channels)
{
    auto image = Utilities::Types::Basic::SharedIplImage::create(width, height, IPL_DEPTH_8U, channels);
    image.mat().setTo(cv::Scalar::all(0));
    return image;
}

} // namespace balancetest
