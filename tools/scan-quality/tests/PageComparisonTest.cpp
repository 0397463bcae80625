#include <scanquality/PageComparison.h>

#include <scannersim/PagePicture.h>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

using scanquality::comparePage;
using scanquality::PageFigures;

constexpr int kPageDpi = 100;

// A "baked page" made from the page picture with a known fault: the picture
// drawn at `contentScale` of its stated size, turned by `degrees` (clockwise
// on the screen), mirrored when asked, on a transparent background with a
// band along the right side left unscanned.
cv::Mat fakeBake(const cv::Mat& picture, double contentScale, double degrees, bool mirror)
{
    cv::Mat bgra;
    cv::cvtColor(picture, bgra, cv::COLOR_BGR2BGRA);
    const cv::Point2f centre(picture.cols / 2.0F, picture.rows / 2.0F);
    // getRotationMatrix2D turns counter-clockwise on the screen for positive angles.
    cv::Mat turn = cv::getRotationMatrix2D(centre, -degrees, contentScale);
    const double diagonal = std::hypot(picture.cols, picture.rows) * contentScale;
    const cv::Size size(static_cast<int>(diagonal) + 8, static_cast<int>(diagonal) + 8);
    turn.at<double>(0, 2) += size.width / 2.0 - centre.x;
    turn.at<double>(1, 2) += size.height / 2.0 - centre.y;
    cv::Mat baked;
    cv::warpAffine(bgra, baked, turn, size, cv::INTER_AREA, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    if (mirror)
        cv::flip(baked, baked, 1);
    return baked;
}

struct Fault {
    const char* name;
    double contentScale;
    double degrees;
    bool mirror;
    bool mirrored;
    int quarterTurns;
    double residual;
};

class PageComparisonTest : public ::testing::TestWithParam<Fault> {
protected:
    static void SetUpTestSuite() { s_picture = scannersim::drawPagePicture(kPageDpi, 1); }
    static cv::Mat s_picture;
};

cv::Mat PageComparisonTest::s_picture;

TEST_P(PageComparisonTest, FindsTheFaultAndMeasuresTheRest)
{
    const Fault fault = GetParam();
    const cv::Mat baked = fakeBake(s_picture, fault.contentScale, fault.degrees, fault.mirror);

    const PageFigures figures = comparePage(baked, kPageDpi, s_picture, kPageDpi);

    ASSERT_TRUE(figures.found);
    EXPECT_EQ(figures.mirrored, fault.mirrored);
    EXPECT_EQ(figures.quarterTurns, fault.quarterTurns);
    EXPECT_NEAR(figures.residualDegrees, fault.residual, 0.05);
    EXPECT_NEAR(figures.scaleRatio, fault.contentScale, 0.002);
    EXPECT_GT(figures.coverage, 0.97);
    EXPECT_GT(figures.tiles, 20);
    EXPECT_EQ(figures.misplacedPatches, 0);
    EXPECT_EQ(figures.patchesShownTwice, 0);
    if (fault.contentScale == 1.0) {
        // Only the resampling of one warp stands between the two.
        EXPECT_GT(figures.ssim, 0.9);
        EXPECT_LT(figures.tileShiftRms, 0.25);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, PageComparisonTest,
    ::testing::Values(Fault{"AsIs", 1.0, 0.0, false, false, 0, 0.0},
        Fault{"HandAngle", 1.0, 4.0, false, false, 0, -4.0}, Fault{"Mirrored", 1.0, 0.0, true, true, 0, 0.0},
        Fault{"TurnedAndMirrored", 1.0, 92.0, true, true, 3, -2.0},
        Fault{"ShrunkToTheSimulatorsScale", 0.603, 0.0, true, true, 0, 0.0},
        Fault{"TurnedHalfway", 1.0, 180.0, false, false, 2, 0.0}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(PageComparisonSanityTest, ShiftedTilesShowAsMisalignment)
{
    const cv::Mat picture = scannersim::drawPagePicture(kPageDpi, 1);
    cv::Mat baked;
    cv::cvtColor(picture, baked, cv::COLOR_BGR2BGRA);
    // The lower half slid by 3 pixels: one transform cannot fit both halves,
    // and the best one leaves each about half of it (the floor is 0.05).
    const cv::Rect lower(0, baked.rows / 2, baked.cols - 3, baked.rows / 2);
    cv::Mat moved = baked(lower).clone();
    moved.copyTo(baked(lower + cv::Point(3, 0)));

    const PageFigures figures = comparePage(baked, kPageDpi, picture, kPageDpi);

    ASSERT_TRUE(figures.found);
    EXPECT_GT(figures.tileShiftMax, 1.2);
    EXPECT_GT(figures.tileShiftRms, 0.5);
}

// A band of rows laid down a second time further down the page, over what
// was there, as a scan that lost its place and came back: the band is shown
// twice, and the sliver of misalignment beside it is no such thing.
TEST(PageComparisonSanityTest, ARowShownTwiceIsFoundWhereItDoesNotBelong)
{
    const cv::Mat picture = scannersim::drawPagePicture(kPageDpi, 1);
    cv::Mat baked;
    cv::cvtColor(picture, baked, cv::COLOR_BGR2BGRA);
    const cv::Rect band(0, picture.rows / 4, picture.cols, 160);
    baked(band).clone().copyTo(baked(band + cv::Point(0, picture.rows / 2)));
    cv::Mat swept(picture.size(), CV_8U, cv::Scalar(255));
    scanquality::PageComparisonSettings settings;
    settings.sweptArea = swept;
    settings.seenPage = picture;

    const PageFigures figures = comparePage(baked, kPageDpi, picture, kPageDpi, settings);

    ASSERT_TRUE(figures.found);
    EXPECT_GT(figures.patchesShownTwice, 0);
    EXPECT_GE(figures.misplacedPatches, figures.patchesShownTwice);
    EXPECT_NEAR(figures.largestMisplacement, picture.rows / 2.0, 64.0);
    EXPECT_GT(figures.sweptCoverage, 0.999);
    EXPECT_GT(figures.ssimSeen, 0.5);

    cv::Mat intact;
    cv::cvtColor(picture, intact, cv::COLOR_BGR2BGRA);
    const PageFigures whole = comparePage(intact, kPageDpi, picture, kPageDpi, settings);
    EXPECT_EQ(whole.patchesShownTwice, 0);
    EXPECT_EQ(whole.misplacedPatches, 0);
    EXPECT_GT(whole.ssimSeen, 0.99);
    // The right half left unscanned: half the swept area covered.
    cv::Mat half = intact.clone();
    half(cv::Rect(picture.cols / 2, 0, picture.cols - picture.cols / 2, picture.rows))
        .setTo(cv::Scalar(0, 0, 0, 0));
    EXPECT_NEAR(comparePage(half, kPageDpi, picture, kPageDpi, settings).sweptCoverage, 0.5, 0.01);
}

TEST(PageComparisonSanityTest, UnrelatedOrEmptyInputIsNotFound)
{
    const cv::Mat picture = scannersim::drawPagePicture(kPageDpi, 1);
    EXPECT_FALSE(comparePage(cv::Mat(), kPageDpi, picture, kPageDpi).found);
    EXPECT_FALSE(comparePage(picture, 0.0, picture, kPageDpi).found);
    const cv::Mat blank(400, 300, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    EXPECT_FALSE(comparePage(blank, kPageDpi, picture, kPageDpi).found);
}

} // namespace
