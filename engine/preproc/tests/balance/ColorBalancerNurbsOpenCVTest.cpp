/*
 * Checks a balancer that corrects pixels with a slope and an intercept held per position and
 * channel, fitted from samples of a dark and a bright level. The fixtures compute both levels from
 * formulas: shadingCalibration samples them as calibration input and shadedPage mixes them into a
 * page, so the corrected result is known in advance. Some tests judge the fitted tables by the
 * corrected image, while others overwrite the tables with setCoefficient or read them directly.
 * Where warnings are checked, the log recorder is created before the balancer so that they are
 * caught.
 */
#include "BalanceFixtures.h"

#include "preproc/balance/ColorBalancerFactory.h"

#include <spline/PlaneFitter.h>
#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace balancetest;
using imgproc::ColorBalanceCalibration;
using imgproc::ColorBalancerNurbsOpenCV;
using Utilities::Types::Basic::SharedIplImage;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Squared distance from the frame's centre, each axis scaled by half its length: 0 at (32, 24), 1
// at the middle of the left edge (0, 24) and 2 at the corner (0, 0).
double radius2(double x, double y)
{
    const double dx = (x - kWidth / 2.0) / (kWidth / 2.0);
    const double dy = (y - kHeight / 2.0) / (kHeight / 2.0);
    return dx * dx + dy * dy;
}

// A lamp brightest in the middle, each channel falling off differently, and
// a dark level that rises a little towards the corners.
double dark(int c, double x, double y)
{
    // For c = 1 this runs from 15 in the centre to 27 at (0, 0).
    return 12.0 + 3.0 * c + 6.0 * radius2(x, y);
}
double bright(int c, double x, double y)
{
    // For c = 1 this falls from 200 in the centre to 110 at (0, 0). Even the dimmest case, 90 for
    // c = 2 in that corner, stays well above the dark level of 30 there, so a slope can be found
    // everywhere.
    return 210.0 - 10.0 * c - (40.0 + 5.0 * c) * radius2(x, y);
}

ColorBalanceCalibration shadingCalibration()
{
    ColorBalanceCalibration calibration;
    // The dark samples belong in the first list and the bright ones in the second.
    calibration.firstSamplingPoints = samplesOf(dark, kWidth, kHeight);
    calibration.secondSamplingPoints = samplesOf(bright, kWidth, kHeight);
    calibration.levelCount = 4;
    return calibration;
}

// A page of uniform grey (reflectance p) as the shaded camera sees it.
SharedIplImage shadedPage(double p, int channels)
{
    SharedIplImage image = image8(kWidth, kHeight, channels);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < channels; ++c) {
                // A single-channel page is shaded with the curves of channel 1, and a fourth
                // channel repeats those of channel 2. The latter is no valid alpha, so the alpha
                // of 255 expected later has to come from the balancer.
                const int colour = channels == 1 ? 1 : std::min(c, 2);
                // Reflectance 0 gives the dark level and 1 the bright one. With p = 0.6 and colour
                // 1 the centre becomes 15 + 0.6 * 185 = 126 and the corner (0, 0) 27 + 0.6 * 83 =
                // 76.8.
                const double value = dark(colour, x, y) + p * (bright(colour, x, y) - dark(colour, x, y));
                image.data()[y * image.bytesPerLine() + x * channels + c] = cv::saturate_cast<uchar>(value);
            }
    return image;
}

} // namespace

TEST(ColorBalancerNurbsOpenCV, FlattensTheShadingOfAUniformPage)
{
    for (bool fourChannels : {true, false}) {
        SCOPED_TRACE(fourChannels);
        ColorBalancerNurbsOpenCV balancer(kWidth, kHeight, fourChannels, shadingCalibration(), "");
        EXPECT_TRUE(balancer.fitted());
        const int channels = fourChannels ? 4 : 1;
        const SharedIplImage page = shadedPage(0.6, channels);
        // The page is corrected in place, so the shaded pixels must be cloned first.
        const cv::Mat before = page.mat().clone();
        balancer.apply(page, page);

        // The samples' bounding box ends at the last row and column, which
        // therefore repeat their neighbours; the comparison leaves them out.
        const cv::Rect fitted(0, 0, kWidth - 1, kHeight - 1);
        std::vector<cv::Mat> planes;
        cv::split(page.mat()(fitted), planes);
        std::vector<cv::Mat> raw;
        cv::split(before(fitted), raw);
        for (int c = 0; c < std::min(channels, 3); ++c) {
            double low = 0.0, high = 0.0;
            cv::minMaxLoc(raw[std::size_t(c)], &low, &high);
            // The weakest shading is that of channel 0, from about 131 in the centre to 88 in the
            // corner, a range of 43. Without this check a page that was flat from the start would
            // pass.
            EXPECT_GT(high - low, 40.0) << "the fixture is shaded";
            cv::minMaxLoc(planes[std::size_t(c)], &low, &high);
            // 0.6 of the way from 0 to 250, up to the rounding of the shaded
            // fixture and of the calibration samples.
            EXPECT_GE(low, 147.0) << c;
            EXPECT_LE(high, 153.0) << c;
        }
        if (fourChannels) {
            EXPECT_EQ(cv::countNonZero(planes[3] != 255), 0);
        }
    }
}

TEST(ColorBalancerNurbsOpenCV, IdentityTablesLeaveTheSourceUnchangedInItsRegion)
{
    // The fitted tables are replaced below, so only the way they are applied is tested here.
    ColorBalancerNurbsOpenCV balancer(
        kWidth, kHeight, true, shadingCalibration(), "", std::make_shared<spline::PlaneFitter>());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                balancer.setCoefficient(x, y, c, 1.0f, 0.0f);
    SharedIplImage source = image8(kWidth, kHeight, 4);
    cv::Mat pixels = source.mat();
    cv::randu(pixels, 0, 255);
    // One row per pixel and one column per channel, so column 3 is the alpha. The balancer writes
    // 255 there, and random alpha would make the comparison with the source fail.
    pixels.reshape(1, kHeight * kWidth).col(3).setTo(255);
    source.setRoi(cv::Rect(5, 7, 30, 20));
    SharedIplImage destination = image8(30, 20, 4);
    // The destination has the size of the source's region, not of the whole frame.
    balancer.apply(source, destination);
    EXPECT_EQ(cv::norm(source.roiMat(), destination.mat(), cv::NORM_INF), 0.0);
    // The tables now show the same region.
    EXPECT_EQ(balancer.slope().size(), cv::Size(30, 20));
    EXPECT_EQ(balancer.intercept().type(), CV_32FC4);

    // Refused in turn: three channels where the tables were made for four, a destination that
    // differs from the 30 x 20 region still set on the source, and a source one column wider than
    // the calibrated frame.
    EXPECT_THROW(balancer.apply(image8(kWidth, kHeight, 3), image8(kWidth, kHeight, 3)), cv::Exception);
    EXPECT_THROW(balancer.apply(source, image8(10, 10, 4)), cv::Exception);
    EXPECT_THROW(
        balancer.apply(image8(kWidth + 1, kHeight, 4), image8(kWidth + 1, kHeight, 4)), cv::Exception);
}

TEST(ColorBalancerNurbsOpenCV, RestrictToRectangleMovesItAndRepeatsItsEdges)
{
    ColorBalancerNurbsOpenCV balancer(
        16, 12, false, shadingCalibration(), "", std::make_shared<spline::PlaneFitter>());
    auto fill = [&] {
        // Each coefficient encodes its own position, so a moved one tells where it came from: 309
        // is row 3, column 9. The intercept is the negative, which shows that both tables move
        // together.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                balancer.setCoefficient(x, y, 0, float(100 * y + x), float(-(100 * y + x)));
    };
    fill();
    const cv::Mat whole = balancer.slope().clone();
    balancer.restrictToRectangle(0, 0, 16, 12);
    EXPECT_EQ(cv::norm(whole, balancer.slope(), cv::NORM_INF), 0.0);

    // The bounds are left, top, right and bottom, with right and bottom exclusive: 8 columns from
    // 2 and 7 rows from 3. The table keeps its size of 16 x 12.
    balancer.restrictToRectangle(2, 3, 10, 10);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // The rectangle's corner moves to (0, 0), which then holds 302. Past column 7 or row 6
            // the last value repeats, so (15, 11) holds 100 * 9 + 9 = 909.
            const float expected = float(100 * (3 + std::min(y, 6)) + 2 + std::min(x, 7));
            ASSERT_EQ(balancer.slope().at<float>(y, x), expected) << x << "," << y;
            ASSERT_EQ(balancer.intercept().at<float>(y, x), -expected) << x << "," << y;
        }
    // An empty width, a negative left bound and a right bound beyond the 16 columns are each
    // refused.
    EXPECT_THROW(balancer.restrictToRectangle(4, 4, 4, 8), cv::Exception);
    EXPECT_THROW(balancer.restrictToRectangle(-1, 0, 8, 8), cv::Exception);
    EXPECT_THROW(balancer.restrictToRectangle(0, 0, 17, 8), cv::Exception);
}

TEST(ColorBalancerNurbsOpenCV, CalibrationThatCannotGiveTablesIsRefused)
{
    ColorBalanceCalibration empty = shadingCalibration();
    empty.secondSamplingPoints.clear();
    EXPECT_THROW(ColorBalancerNurbsOpenCV(kWidth, kHeight, true, empty, ""), std::runtime_error);

    // Samples entirely beyond the frame leave nothing to correct.
    ColorBalanceCalibration outside = shadingCalibration();
    for (auto* list : {&outside.firstSamplingPoints, &outside.secondSamplingPoints})
        for (auto& point : *list)
            point.x = short(point.x + 500);
    EXPECT_THROW(
        ColorBalancerNurbsOpenCV(kWidth, kHeight, true, outside, "", std::make_shared<spline::PlaneFitter>()),
        std::runtime_error);
    // A frame without width is a bad argument, reported by another exception type than unusable
    // samples.
    EXPECT_THROW(ColorBalancerNurbsOpenCV(0, kHeight, true, shadingCalibration(), ""), std::invalid_argument);
}

TEST(ColorBalancerNurbsOpenCV, LevelCountsOutOfRangeAreBoundedWithAWarning)
{
    // 0 and 60 lie outside the accepted range and warn once each, while 3 is accepted silently. In
    // each case the tables must still come out finite.
    for (unsigned levels : {0u, 3u, 60u}) {
        SCOPED_TRACE(levels);
        testsupport::RecordingLog log;
        ColorBalanceCalibration calibration = shadingCalibration();
        calibration.levelCount = levels;
        ColorBalancerNurbsOpenCV balancer(kWidth, kHeight, false, calibration, "");
        EXPECT_TRUE(std::isfinite(balancer.slope().at<float>(20, 20)));
        EXPECT_EQ(log.warnings().size(), levels == 3u ? 0u : 1u);
    }
}

TEST(ColorBalancerNurbsOpenCV, WhereDarkMeetsBrightThePixelPassesThrough)
{
    testsupport::RecordingLog log;
    ColorBalanceCalibration flat = shadingCalibration();
    // Equal dark and bright samples leave no range to divide by, so the slope cannot be computed.
    flat.secondSamplingPoints = flat.firstSamplingPoints;
    ColorBalancerNurbsOpenCV balancer(
        kWidth, kHeight, true, flat, "", std::make_shared<spline::PlaneFitter>());
    const cv::Vec4f slope = balancer.slope().at<cv::Vec4f>(10, 10);
    const cv::Vec4f intercept = balancer.intercept().at<cv::Vec4f>(10, 10);
    // Slope 1 and intercept 0 keep the colours. In the alpha slot 255 times a byte plus 255 is at
    // least 255, so the result saturates to opaque whatever the input alpha was.
    EXPECT_EQ(slope, cv::Vec4f(1.0f, 1.0f, 1.0f, 255.0f));
    EXPECT_EQ(intercept, cv::Vec4f(0.0f, 0.0f, 0.0f, 255.0f));
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Warning, "./preproc/balance//colorbalancer", "pass their value through"));
}
