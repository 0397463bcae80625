/*
 * Pins down that each call of the gamma enhancer, in place or into another image, logs one error
 * and changes no pixels.
 */
#include "preproc/pipeline/GammaEnhancer.h"

#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace {

using Utilities::Types::Basic::SharedIplImage;

TEST(GammaEnhancer, LogsOneErrorPerCallAndLeavesTheImage)
{
    const auto enhancer = pipeline::createGammaEnhancer();
    SharedIplImage image = SharedIplImage::create(6, 4, IPL_DEPTH_8U, 4);
    cv::randu(image.mat(), 0, 256);
    const cv::Mat before = image.mat().clone();
    SharedIplImage other = SharedIplImage::create(6, 4, IPL_DEPTH_8U, 4);
    // A constant fill differs from the random source, so a copy into the destination would be
    // noticed.
    other.mat().setTo(7);

    // Errors logged before this point must not count, because the list compared below has to hold
    // exactly three entries.
    testsupport::takeLogged(BaseLogger::ELevel_Error);
    enhancer->enhanceInPlace(image);
    enhancer->enhanceInPlace(image);
    enhancer->enhance(image, other);

    const std::string expected = "./preproc/Utilities.GammaEnhancer: GammaEnhancer not implemented yet.";
    EXPECT_EQ(testsupport::takeLogged(BaseLogger::ELevel_Error), std::vector<std::string>(3, expected));
    EXPECT_EQ(cv::norm(image.mat(), before, cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::countNonZero(other.mat().reshape(1) != 7), 0);
}

} // namespace
