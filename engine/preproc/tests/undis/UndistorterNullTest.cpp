/*
 * Checks that the null undistorter hands region and pixels through unchanged, and that an output
 * of another shape or channel count raises OpenCV's exception.
 */
#include "preproc/undis/UndistorterNull.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace {

using imgproc::ImageRegion;
using imgproc::UndistorterNull;
using Utilities::Types::Basic::SharedIplImage;

TEST(UndistorterNull, PassesRegionAndPixelsThroughAndOffersNoRollingShutter)
{
    UndistorterNull undistorter;
    const ImageRegion region{10, 20, 110, 220};
    EXPECT_EQ(undistorter.outputRegion(region), region);
    EXPECT_FALSE(undistorter.rollingShutterExtension());
    undistorter.releaseGl();

    SharedIplImage in = SharedIplImage::create(7, 5, IPL_DEPTH_8U, 4);
    // Random pixels against an output set to zero, so that equality can only come from an actual
    // copy.
    cv::randu(in.mat(), 0, 256);
    SharedIplImage out = SharedIplImage::create(7, 5, IPL_DEPTH_8U, 4);
    out.mat().setTo(0);
    undistorter.undistort(in, out);
    EXPECT_EQ(cv::norm(in.mat(), out.mat(), cv::NORM_INF), 0.0);
}

TEST(UndistorterNull, MismatchedImagesAreRefusedByOpenCv)
{
    UndistorterNull undistorter;
    const SharedIplImage in = SharedIplImage::create(8, 6, IPL_DEPTH_8U, 4);
    // The first output has the input's 48 pixels but with its sides exchanged, so comparing pixel
    // counts would not be enough to refuse it.
    const struct {
        int width, height, channels;
    } outputs[] = {{6, 8, 4}, {8, 6, 1}, {9, 6, 4}};
    for (const auto& o : outputs) {
        const SharedIplImage out = SharedIplImage::create(o.width, o.height, IPL_DEPTH_8U, o.channels);
        EXPECT_THROW(undistorter.undistort(in, out), cv::Exception) << o.width << "x" << o.height;
    }
}

} // namespace
