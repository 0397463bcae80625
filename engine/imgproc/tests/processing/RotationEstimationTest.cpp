/*
 * Checks estimateRotation against pictures whose skew is known because the tests draw them. page()
 * paints bars at a chosen angle, asImage() wraps the pixels in a chosen pixel type and colour
 * order, and each test then compares the returned flag and the angle, most of them the recorded
 * log too. Three outcomes are told apart: an angle found, no evidence (false, zero, no error
 * logged) and unusable input (false, zero, an error logged).
 */
#include "imgproc/processing/RotationEstimation.h"

#include <foundation/image/ImageCvMat.h>
#include <foundation/util/DefaultShuffle.h>
#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

using imgproc::estimateRotation;

namespace {

constexpr const char* kTag = "./imgproc/processing//autoration";

// A white page with a dark frame along the scan's border (outside the
// central 80 %) and lines of "text": dark bars at the given angle, in image
// coordinates (positive descends to the right).
cv::Mat page(int width, int height, double degrees)
{
    cv::Mat gray(height, width, CV_8UC1, cv::Scalar(255));
    // The frame stays clear of the central 80 %: at 900 x 700 the margin is 17 pixels, while the
    // central part starts 70 pixels from the top.
    const int margin = std::max(3, std::min(width, height) / 40);
    cv::rectangle(gray, cv::Rect(margin, margin, width - 2 * margin, height - 2 * margin), cv::Scalar(0), 6);

    const double a = degrees * CV_PI / 180.0;
    const cv::Point2d along(std::cos(a), std::sin(a));
    // Bars are stepped at right angles to their own direction, so their spacing stays 28 pixels at
    // any angle.
    const cv::Point2d across(-std::sin(a), std::cos(a));
    const cv::Point2d centre(width / 2.0, height / 2.0);
    // Bars must stay inside the central 80 % when tilted. At 900 x 700 and 12.5 degrees the
    // outermost bar end lies about 309 pixels sideways and 263 down from the centre, within the
    // limits of 360 and 280.
    const double half = 0.3 * width;
    for (double offset = -0.3 * height; offset <= 0.3 * height; offset += 28.0) {
        const cv::Point2d middle = centre + across * offset;
        cv::line(gray, middle - along * half, middle + along * half, cv::Scalar(20), 5, cv::LINE_AA);
    }
    return gray;
}

// The order is only passed on as a label and never checked against the type, which lets a test
// build contradictory pairs. Valid pairs need no channel swap, because a grey pixel has equal
// colour channels in BGR and RGB alike.
std::shared_ptr<core::ImageBase> asImage(const cv::Mat& gray, core::EPixelType type, core::EColorFormat order)
{
    cv::Mat converted;
    switch (type) {
    case core::EPixelType_uchar1:
        return std::make_shared<core::ImageCvMat<core::uchar1>>(gray, order);
    case core::EPixelType_uchar3:
        cv::cvtColor(gray, converted, cv::COLOR_GRAY2BGR);
        return std::make_shared<core::ImageCvMat<core::uchar3>>(converted, order);
    case core::EPixelType_uchar4:
        cv::cvtColor(gray, converted, cv::COLOR_GRAY2BGRA);
        return std::make_shared<core::ImageCvMat<core::uchar4>>(converted, order);
    case core::EPixelType_uchar2:
        cv::merge(std::vector<cv::Mat>{gray, gray}, converted);
        return std::make_shared<core::ImageCvMat<core::uchar2>>(converted, order);
    // Any type not listed above also ends up as a float image, scaled to 0..1.
    default:
        gray.convertTo(converted, CV_32F, 1.0 / 255.0);
        return std::make_shared<core::ImageCvMat<core::float1>>(converted, order);
    }
}

} // namespace

TEST(RotationEstimation, FindsTheSkewOfASyntheticPage)
{
    struct Case {
        double degrees;
        int width, height;
        core::EPixelType type;
        core::EColorFormat order;
    };
    const Case cases[] = {
        {3.2, 900, 700, core::EPixelType_uchar3, core::EColorFormat_BGR},
        {-7.0, 900, 700, core::EPixelType_uchar3, core::EColorFormat_RGB},
        {0.0, 900, 700, core::EPixelType_uchar1, core::EColorFormat_Gray},
        {12.5, 900, 700, core::EPixelType_uchar4, core::EColorFormat_BGRA},
        {-2.4, 900, 700, core::EPixelType_uchar4, core::EColorFormat_RGBA},
        // Above a million pixels the page is analysed scaled down.
        {5.6, 2000, 1400, core::EPixelType_uchar3, core::EColorFormat_BGR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees, " << c.width << "x" << c.height);
        Utilities::seedDefaultGenerator();
        testsupport::RecordingLog log;
        // Far from every expected angle, so a call that returns true without writing the result
        // fails the comparison.
        float angle = 99.0f;
        ASSERT_TRUE(
            estimateRotation(angle, asImage(page(c.width, c.height, c.degrees), c.type, c.order), 1.0f));
        // The histogram has 1 degree bins; the mean of the winning bin and its
        // neighbours lies within a bin of the truth.
        EXPECT_NEAR(angle, c.degrees, 1.0);
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST(RotationEstimation, ReadsRowsAtTheImagePitch)
{
    // A view into a wider picture: its rows are further apart than its width.
    cv::Mat wide(700, 1200, CV_8UC1, cv::Scalar(255));
    // copyTo writes into the wide picture only because size and type match the target rectangle;
    // otherwise it would allocate a new matrix and leave the picture white.
    page(900, 700, 4.3).copyTo(wide(cv::Rect(150, 0, 900, 700)));
    const auto view = std::make_shared<core::ImageCvMat<core::uchar1>>(wide(cv::Rect(150, 0, 900, 700)));
    // Without this the test could pass on tightly packed rows and prove nothing. Here rows are
    // 1200 bytes apart but 900 pixels wide, so a reader stepping by width would slip 300 bytes
    // further behind on each row.
    ASSERT_GT(view->bytesPerLine(), std::uint64_t(view->width()));
    Utilities::seedDefaultGenerator();
    float angle = 0.0f;
    ASSERT_TRUE(estimateRotation(angle, view, 1.0f));
    EXPECT_NEAR(angle, 4.3, 1.0);
}

TEST(RotationEstimation, WithoutEvidenceTheAngleIsZero)
{
    // A blank page, and one whose only lines are the border outside the
    // central rectangle.
    cv::Mat blank(600, 800, CV_8UC1, cv::Scalar(200));
    // A clone, since a plain matrix copy shares its pixels and the frame would appear in the blank
    // page too.
    cv::Mat framed = blank.clone();
    cv::rectangle(framed, cv::Rect(10, 10, 780, 580), cv::Scalar(0), 8);
    for (const cv::Mat& picture : {blank, framed}) {
        testsupport::RecordingLog log;
        // Not zero, so the check below shows that the call itself resets the angle.
        float angle = 7.0f;
        EXPECT_FALSE(
            estimateRotation(angle, std::make_shared<core::ImageCvMat<core::uchar1>>(picture), 1.0f));
        EXPECT_EQ(angle, 0.0f);
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST(RotationEstimation, UnusableInputIsLoggedAndGivesZero)
{
    // Has clear bars at 3 degrees, so a refusal comes from the arguments and not from an empty
    // picture.
    const cv::Mat gray = page(400, 300, 3.0);
    struct Case {
        std::shared_ptr<core::ImageBase> image;
        float binWidth;
        const char* message;
    };
    // NaN compares false with everything, so a plain test for a width at or below zero would let
    // it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the first two cases type and order are each accepted elsewhere in these tests; only their
    // combination is refused.
    const Case cases[] = {
        {asImage(gray, core::EPixelType_uchar3, core::EColorFormat_RGBA), 1.0f,
            "Pixel order not yet supported for rotation calculation"},
        {asImage(gray, core::EPixelType_uchar4, core::EColorFormat_BGR), 1.0f,
            "Pixel order not yet supported for rotation calculation"},
        {asImage(gray, core::EPixelType_uchar2, core::EColorFormat_Unset), 1.0f,
            "Image format not yet supported for rotation calculation"},
        {asImage(gray, core::EPixelType_float1, core::EColorFormat_Gray), 1.0f,
            "Image format not yet supported for rotation calculation"},
        {nullptr, 1.0f, "No image for rotation calculation"},
        {asImage(gray, core::EPixelType_uchar1, core::EColorFormat_Gray), 0.0f, "is not usable"},
        {asImage(gray, core::EPixelType_uchar1, core::EColorFormat_Gray), -1.0f, "is not usable"},
        {asImage(gray, core::EPixelType_uchar1, core::EColorFormat_Gray), nan, "is not usable"},
        {asImage(gray, core::EPixelType_uchar1, core::EColorFormat_Gray), 200.0f, "is not usable"},
        {asImage(gray, core::EPixelType_uchar1, core::EColorFormat_Gray), 0.001f, "is not usable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new log for each case: neighbouring cases expect the same message, and a shared log
        // would let one pass on the entry of another.
        testsupport::RecordingLog log;
        float angle = 5.0f;
        EXPECT_FALSE(estimateRotation(angle, c.image, c.binWidth));
        EXPECT_EQ(angle, 0.0f);
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, c.message));
    }
}
