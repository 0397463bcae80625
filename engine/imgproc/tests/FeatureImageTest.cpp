/*
 * Checks a record that joins a gray image with a pose, labels, features and an optional pose hint,
 * and above all its smoothing. That works directly on the pixels of the shared gray image, so
 * whoever else holds the image sees the result, and a flag turns a second call into a no-op. An
 * unsuitable width only prints a notice and leaves pixels and flag alone, so the next call prints
 * it again.
 */
#include <imgproc/frames/FeatureImage.h>
#include <imgproc/processing/Smoothing.h>

#include <gtest/gtest.h>

#include <random>

using Core::CoreTypes::FeatureImage;
using Core::CoreTypes::PointFeatureList;
using namespace Utilities::Types::Basic;

namespace {

// Compared with the captured output character for character, including the closing blank and the
// absence of a line break.
const char kNotice[] = "-- IMPORTANT -- FeatureImage::smoothGrayImage is disabled!! ";

ImageWithTransform randomGray(int width, int height)
{
    SharedIplImage gray = SharedIplImage::create(width, height, IPL_DEPTH_8U, 1);
    std::mt19937 random{unsigned(width)};
    // The matrix has to share its memory with gray, or the random values written below would never
    // reach the returned image.
    cv::Mat pixels = gray.mat();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.at<std::uint8_t>(y, x) = std::uint8_t(random());
    return ImageWithTransform(gray, affine2(), 0, 0);
}

FeatureImage withGray(const ImageWithTransform& gray)
{
    return FeatureImage(ImageWithTransform(), CovPose(), 0, 1, 1, 0, 0, nullptr, gray);
}

} // namespace

TEST(FeatureImage, Defaults)
{
    const FeatureImage image;
    EXPECT_EQ(image.getPoseLabel(), -1);
    EXPECT_EQ(image.getAuxLabel(), 0);
    EXPECT_EQ(image.getPoseHintKind(), 0);
    EXPECT_EQ(image.getFeatureCount(), 0u);
    EXPECT_EQ(image.getOffset(), cv::Point2d(0, 0));
    EXPECT_FALSE(image.hasPoseHint());
    EXPECT_FALSE(image.isTracked());
    EXPECT_FALSE(image.isGraySmoothed());
}

TEST(FeatureImage, CarriesFeaturesLabelsAndTrackingResults)
{
    auto features = std::make_shared<PointFeatureList>(3);
    const ImageWithTransform gray = randomGray(32, 8);
    // Of the numbers after the pose, 0, 2 and 1 come back below as pose label, auxiliary label and
    // hint kind.
    FeatureImage image(
        ImageWithTransform(), CovPose(pose2{1, 2, 3}, CovMatrix3()), 0, 7, 70, 2, 1, features, gray);
    EXPECT_EQ(image.getFeatureCount(), 3u);
    EXPECT_EQ(image.getFeatures(), features);
    // Equal pointers show that the record shares the gray image instead of copying it.
    EXPECT_EQ(image.getGrayImage().get(), gray.get());
    EXPECT_EQ(image.getPoseLabel(), 0);
    EXPECT_EQ(image.getAuxLabel(), 2);
    EXPECT_EQ(image.getPoseHintKind(), 1);

    image.setPose(CovPose(pose2{4, 5, 6}, CovMatrix3()), 1);
    image.setTracked(true);
    image.setOffset(0.5, -0.25);
    // The offset comes back by reference, so this changes the record itself: 0.5 + 1 = 1.5.
    image.getOffset().x += 1;
    image.setPoseHint(CovPose(pose2{7, 8, 9}, CovMatrix3::diagonal(1, 1, 1)));
    EXPECT_EQ(image.pose().pose, (pose2{4, 5, 6}));
    EXPECT_EQ(image.getPoseLabel(), 1);
    EXPECT_TRUE(image.isTracked());
    EXPECT_EQ(image.getOffset(), cv::Point2d(1.5, -0.25));
    ASSERT_TRUE(image.hasPoseHint());
    EXPECT_EQ(image.getPoseHint().pose, (pose2{7, 8, 9}));
    image.clearPoseHint();
    EXPECT_FALSE(image.hasPoseHint());
}

TEST(FeatureImage, SmoothingNeedsAWidthThatIsAMultipleOfEightAndAtLeast25)
{
    struct Row {
        int width;
        bool smooths;
    };
    // 24 is a multiple of eight but too small, 100 is large enough but leaves a remainder of 4,
    // and 30 leaves 6. 32 is the smallest width that meets both conditions. Width 0 stands for a
    // record without any gray image.
    const Row rows[] = {{0, false}, {24, false}, {100, false}, {30, false}, {32, true}, {640, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        const ImageWithTransform gray = row.width ? randomGray(row.width, 12) : ImageWithTransform();
        // The clone is a deep copy; a plain matrix header would change along with the smoothed
        // pixels.
        const cv::Mat before = gray.get() ? gray.image().mat().clone() : cv::Mat();
        FeatureImage image = withGray(gray);
        testing::internal::CaptureStdout();
        image.smoothGrayImage();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(image.isGraySmoothed(), row.smooths);
        if (!row.smooths) {
            EXPECT_EQ(printed, kNotice);
            if (gray.get()) {
                EXPECT_EQ(cv::norm(gray.image().mat(), before, cv::NORM_INF), 0.0) << "pixels untouched";
            }
            testing::internal::CaptureStdout();
            image.smoothGrayImage();
            EXPECT_EQ(testing::internal::GetCapturedStdout(), kNotice) << "tries again";
            continue;
        }
        EXPECT_TRUE(printed.empty());
        // Three five-tap passes, then one three-tap pass, in place.
        cv::Mat expected = before.clone();
        // A clone is stored without row padding, so its own step is used and not that of the gray
        // image.
        const int step = int(expected.step[0]);
        for (int pass = 0; pass < 3; ++pass)
            imgproc::smoothBinomial5(expected.data, expected.cols, expected.rows, step, expected.data, step);
        imgproc::smoothBinomial3(expected.data, expected.cols, expected.rows, step, expected.data, step);
        EXPECT_EQ(cv::norm(gray.image().mat(), expected, cv::NORM_INF), 0.0);

        FeatureImage sharing = withGray(gray);
        EXPECT_EQ(cv::norm(sharing.getGrayImage().image().mat(), expected, cv::NORM_INF), 0.0)
            << "holders of the same gray image see the smoothed pixels";
        // Another round of filters would blur these random pixels further, so equality shows that
        // the flag stopped it.
        image.smoothGrayImage();
        EXPECT_EQ(cv::norm(gray.image().mat(), expected, cv::NORM_INF), 0.0) << "a second call does nothing";
    }
}
