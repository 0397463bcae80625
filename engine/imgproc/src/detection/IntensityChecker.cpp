/*
 * Compares the average brightness of two colour frames where they overlap. Both are turned to
 * gray, the second is moved onto the pixel grid of the first by the relative pose, and the gray
 * values of both are summed over the covered pixels. The frames match when the two means differ by
 * less than the threshold.
 */
#include "imgproc/detection/IntensityChecker.h"

#include "imgproc/processing/Conversions.h"

#include <foundation/logging/BaseLogger.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

namespace Utilities {

using Types::Basic::ImageWithTransform;

namespace {

constexpr const char* kTag = "./desk/match/Utilities.IntensityChecker";

bool isColourFrame(const std::shared_ptr<ImageWithTransform>& frame)
{
    if (!frame || !frame->get())
        return false;
    const auto& image = frame->image();
    return image.depth() == IPL_DEPTH_8U && (image.channels() == 3 || image.channels() == 4);
}

// A new unpadded gray image through the engine's own colour kernels.
cv::Mat toGray(const ImageWithTransform& frame)
{
    const auto& image = frame.image();
    cv::Mat gray(image.height(), image.width(), CV_8UC1);
    if (image.channels() == 3)
        imgproc::convertRgbToGray(image.data(), image.bytesPerLine(), gray.data, static_cast<int>(gray.step),
            image.width(), image.height(), imgproc::EPixelOrder_BGR);
    else
        imgproc::convertRgbaToGray(image.data(), image.bytesPerLine(), gray.data, static_cast<int>(gray.step),
            image.width(), image.height(), imgproc::EPixelOrder_BGRA);
    return gray;
}

} // namespace

IntensityChecker::IntensityChecker(int threshold)
    : m_threshold(threshold)
{
}

bool IntensityChecker::check(const std::shared_ptr<ImageWithTransform>& first,
    const std::shared_ptr<ImageWithTransform>& second, double* difference,
    const Types::Basic::pose2& relativePose) const
{
    // On this early exit the value behind difference is not written.
    if (!isColourFrame(first) || !isColourFrame(second)) {
        LoggerSingleton::instance().logError(kTag, "check needs two 8-bit colour frames");
        return false;
    }
    const cv::Mat firstGray = toGray(*first);
    const cv::Mat secondGray = toGray(*second);
    LoggerSingleton::instance().logInfo(kTag, "check");

    // Pixel units of the first frame: rotate about the pixel that lies at
    // the frame origin, then shift by the pose's translation.
    const double s = first->scale();
    const auto& transform = first->transform();
    // The origin's pixel follows from pixel * s + offset = 0: with tx = -50 and s = 0.5 it is
    // column 100. OpenCV takes degrees and turns counter-clockwise on screen for positive angles,
    // so phi is converted from radians and negated.
    cv::Mat warp = cv::getRotationMatrix2D(
        cv::Point2f(static_cast<float>(-transform.tx / s), static_cast<float>(-transform.ty / s)),
        -(relativePose.phi * 180.0 / CV_PI), 1.0);
    warp.at<double>(0, 2) += relativePose.x / s;
    warp.at<double>(1, 2) += relativePose.y / s;

    // Laid onto the first frame's own grid, so that every warped pixel has a
    // partner even when the frames differ in size.
    cv::Mat warped;
    // Without WARP_INVERSE_MAP the matrix is read as leading from the second frame to the first.
    cv::warpAffine(
        secondGray, warped, warp, firstGray.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));

    double sumFirst = 0.0;
    double sumWarped = 0.0;
    std::size_t covered = 0;
    for (int y = 0; y < warped.rows; ++y) {
        const std::uint8_t* w = warped.ptr<std::uint8_t>(y);
        const std::uint8_t* f = firstGray.ptr<std::uint8_t>(y);
        for (int x = 0; x < warped.cols; ++x) {
            // 0 is the border fill and marks a pixel as not covered; black pixels of the second
            // frame are left out with it.
            if (w[x] == 0)
                continue;
            sumFirst += f[x];
            sumWarped += w[x];
            ++covered;
        }
    }
    // A difference of means, not a mean of differences: 100 and 120 against 110 and 110 give 0,
    // since both sums are 220. Without overlap the value is NaN.
    const double measured = covered > 0 ? std::abs(sumFirst - sumWarped) / static_cast<double>(covered)
                                        : std::numeric_limits<double>::quiet_NaN();
    if (difference)
        *difference = measured;
    // The limit is exclusive: a threshold of 10 rejects a difference of exactly 10.
    return covered > 0 && m_threshold > measured;
}

} // namespace Utilities
