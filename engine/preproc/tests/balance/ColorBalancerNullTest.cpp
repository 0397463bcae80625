/*
 * Tests the balancer that leaves colours as they are: it copies the source region to the
 * destination and has no tables. Empty images are ignored, while images of different sizes throw.
 */
#include "preproc/balance/ColorBalancerNull.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using Utilities::Types::Basic::SharedIplImage;

namespace {

// The upper bound of randu is exclusive, so 256 lets all byte values occur.
SharedIplImage patterned(int width, int height, int channels)
{
    SharedIplImage image = SharedIplImage::create(width, height, IPL_DEPTH_8U, channels);
    cv::Mat pixels = image.mat();
    cv::randu(pixels, 0, 256);
    return image;
}

} // namespace

TEST(ColorBalancerNull, SameImageStaysUnchangedAndHasNoTables)
{
    const auto balancer = imgproc::createColorBalancerNull();
    const SharedIplImage image = patterned(16, 9, 4);
    // A clone, because a plain matrix header would share the pixels and compare the image with
    // itself.
    const cv::Mat before = image.mat().clone();
    balancer->apply(image, image);
    EXPECT_EQ(cv::norm(before, image.mat(), cv::NORM_INF), 0.0);
    EXPECT_TRUE(balancer->slope().empty());
    EXPECT_TRUE(balancer->intercept().empty());
}

TEST(ColorBalancerNull, CopiesTheRegionOfInterest)
{
    const auto balancer = imgproc::createColorBalancerNull();
    SharedIplImage source = patterned(20, 10, 3);
    SharedIplImage destination = SharedIplImage::create(8, 4, IPL_DEPTH_8U, 3);
    // A known fill, so that a balancer that copied nothing would fail the comparison with the
    // random source.
    destination.mat().setTo(cv::Scalar::all(7));
    // The region spans columns 5 to 12 and rows 3 to 6, exactly the 8 x 4 size of the destination.
    source.setRoi(cv::Rect(5, 3, 8, 4));
    balancer->apply(source, destination);
    EXPECT_EQ(cv::norm(source.roiMat(), destination.mat(), cv::NORM_INF), 0.0);
}

TEST(ColorBalancerNull, EmptyImagesAreLeftAloneAndMismatchesThrow)
{
    const auto balancer = imgproc::createColorBalancerNull();
    const SharedIplImage image = patterned(4, 4, 3);
    const cv::Mat before = image.mat().clone();
    // Tried with the empty image on either side; neither call may throw or alter the real image.
    balancer->apply(SharedIplImage(), image);
    balancer->apply(image, SharedIplImage());
    EXPECT_EQ(cv::norm(before, image.mat(), cv::NORM_INF), 0.0);

    // Differs in width alone, 3 instead of 4, so the size is what the exception is about.
    const SharedIplImage smaller = patterned(3, 4, 3);
    EXPECT_THROW(balancer->apply(image, smaller), cv::Exception);
}
