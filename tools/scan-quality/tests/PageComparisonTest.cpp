#include <scanquality/PageComparison.h>
#include <scanquality/PageCorpus.h>

#include <scannersim/PagePicture.h>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>
#include <vector>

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

// A baked page drawn from the page picture through a known map, for a
// truth the comparison does not share: baked pixel (x, y), the whole page
// nudged right by `nudge` baked pixels, lies on the page picture at a
// similarity of `trueScale` times the stated resolution, turned by
// `degrees`, plus `pieceShift` page pixels along the page's rows, to the
// right and to the left by turns from tile to tile like a chessboard's
// squares (pieces laid down a little off, each on its own). Sampled with
// exact bilinear weights from the page as the frames see it, with a little
// sensor noise.
struct KnownBake {
    const char* name;
    double trueScale;
    double degrees;
    double pieceShift;
};

constexpr double kBakedDpi = 200.0;
constexpr double kCorpusPageDpi = 330.0;
constexpr double kSeenBlur = 1.5; // page pixels

int bakedTile()
{
    return static_cast<int>(
        std::lround(scanquality::PageComparisonSettings().tileSize * kBakedDpi / kCorpusPageDpi));
}

cv::Mat bakeThrough(const cv::Mat& seen, const KnownBake& k, double nudge)
{
    cv::Mat source;
    seen.convertTo(source, CV_32FC3);
    const double perBaked = kCorpusPageDpi / kBakedDpi / k.trueScale; // page pixels per baked pixel
    const cv::Size size(
        static_cast<int>(seen.cols / perBaked) + 24, static_cast<int>(seen.rows / perBaked) + 24);
    const double turn = k.degrees * M_PI / 180.0;
    const double c = std::cos(turn) * perBaked;
    const double s = std::sin(turn) * perBaked;
    const int tile = bakedTile();
    cv::Mat baked(size, CV_8UC4, cv::Scalar::all(0));
    cv::RNG noise(7);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const double u = x - nudge - size.width / 2.0;
            const double v = y - size.height / 2.0;
            const double along = (x / tile + y / tile) % 2 == 0 ? k.pieceShift : -k.pieceShift;
            const double px = seen.cols / 2.0 + c * u - s * v + along;
            const double py = seen.rows / 2.0 + s * u + c * v;
            const int x0 = static_cast<int>(std::floor(px));
            const int y0 = static_cast<int>(std::floor(py));
            if (x0 < 0 || y0 < 0 || x0 + 1 >= seen.cols || y0 + 1 >= seen.rows)
                continue;
            const double fx = px - x0;
            const double fy = py - y0;
            const auto at = [&](int dx, int dy) { return source.at<cv::Vec3f>(y0 + dy, x0 + dx); };
            const cv::Vec3f value = (1 - fy) * ((1 - fx) * at(0, 0) + fx * at(1, 0))
                + fy * ((1 - fx) * at(0, 1) + fx * at(1, 1));
            const double grain = noise.gaussian(2.0);
            cv::Vec4b& out = baked.at<cv::Vec4b>(y, x);
            for (int i = 0; i < 3; ++i)
                out[i] = cv::saturate_cast<uchar>(value[i] + grain);
            out[3] = 255;
        }
    }
    return baked;
}

class KnownWarpTest : public ::testing::TestWithParam<KnownBake> {
protected:
    static void SetUpTestSuite()
    {
        s_page = scanquality::drawCorpusPage(scanquality::PageKind::PhotoPage, cv::Size(1000, 1300));
        cv::GaussianBlur(s_page, s_seen, cv::Size(), kSeenBlur);
    }
    static PageFigures compare(const cv::Mat& baked)
    {
        scanquality::PageComparisonSettings settings;
        settings.seenPage = s_seen;
        return comparePage(baked, kBakedDpi, s_page, kCorpusPageDpi, settings);
    }
    static cv::Mat s_page;
    static cv::Mat s_seen;
};

cv::Mat KnownWarpTest::s_page;
cv::Mat KnownWarpTest::s_seen;

// The photo page's smooth pictures and small captions: the fit finds the
// known scale and the tiles' known misplacement (the best affine map takes
// out a few percent of a chessboard's at most), and a hundredth of a baked
// pixel moves neither figure.
TEST_P(KnownWarpTest, MeasuresTheKnownWarpAndStandsStillWhenNudged)
{
    const KnownBake k = GetParam();
    const PageFigures figures = compare(bakeThrough(s_seen, k, 0.0));
    ASSERT_TRUE(figures.found);
    EXPECT_NEAR(figures.scaleRatio, k.trueScale, 0.0002);
    EXPECT_NEAR(figures.residualDegrees, k.degrees, 0.01);
    EXPECT_GT(figures.tiles, 20);
    EXPECT_NEAR(figures.tileShiftRms, 0.98 * k.pieceShift, 0.05);

    for (double nudge : {0.01, 0.02, 0.37}) {
        SCOPED_TRACE(nudge);
        const PageFigures nudged = compare(bakeThrough(s_seen, k, nudge));
        ASSERT_TRUE(nudged.found);
        EXPECT_NEAR(nudged.tileShiftRms, figures.tileShiftRms, 0.02);
        EXPECT_NEAR(nudged.scaleRatio, figures.scaleRatio, 0.00005);
    }
}

INSTANTIATE_TEST_SUITE_P(Warps, KnownWarpTest,
    ::testing::Values(KnownBake{"StatedScale", 1.0, 0.0, 0.0}, KnownBake{"ScaledAndTurned", 1.003, 0.7, 0.0},
        KnownBake{"PiecesOffByAThirdOfAPixel", 0.998, -1.2, 0.33}),
    [](const ::testing::TestParamInfo<KnownBake>& info) { return std::string(info.param.name); });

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

namespace {

// The page as a bake of it, with one band of it changed by `change`.
cv::Mat bakeWith(const cv::Mat& picture, const cv::Rect& band, const std::function<void(cv::Mat&)>& change)
{
    cv::Mat baked = picture.clone();
    cv::Mat changed = baked(band);
    change(changed);
    cv::Mat bgra;
    cv::cvtColor(baked, bgra, cv::COLOR_BGR2BGRA);
    return bgra;
}

} // namespace

// A line shown twice a little apart is a wrong page however well the rest
// of it sits: a row laid over its neighbour a few lines off (the seam
// between them repeats the lines above it), or the faint ghost of a line
// beside it. A page merely shifted a little, or intact, repeats nothing.
TEST(PageComparisonSanityTest, ALineShownTwiceALittleApartIsFound)
{
    const cv::Mat picture = scannersim::drawPagePicture(kPageDpi, 1);
    cv::Mat swept(picture.size(), CV_8U, cv::Scalar(255));
    scanquality::PageComparisonSettings settings;
    settings.sweptArea = swept;
    const int top = picture.rows / 3;
    constexpr int kApart = 12; // 30 page pixels at the scanner's 330 dpi
    const cv::Rect band(4, top, picture.cols - 8, picture.rows / 6);
    const cv::Rect source = band - cv::Point(0, kApart);
    struct Case {
        const char* name;
        std::function<void(cv::Mat&)> change;
        bool repeated;
    };
    const std::vector<Case> cases = {
        {"intact", [](cv::Mat&) {}, false},
        {"shifted two pixels",
            [&](cv::Mat& band) { picture(source + cv::Point(2, kApart - 2)).copyTo(band); }, false},
        {"seam repeating the lines above it", [&](cv::Mat& band) { picture(source).copyTo(band); }, true},
        {"ghost of a line",
            [&](cv::Mat& band) {
                cv::Mat ghost;
                cv::addWeighted(band, 0.6, picture(source), 0.4, 0.0, ghost);
                ghost.copyTo(band);
            },
            true},
    };
    for (const Case& c : cases) {
        const cv::Mat baked = bakeWith(picture, band, c.change);
        const PageFigures figures = comparePage(baked, kPageDpi, picture, kPageDpi, settings);
        ASSERT_TRUE(figures.found) << c.name;
        if (c.repeated) {
            EXPECT_GT(figures.repeatedLines, 0) << c.name;
            EXPECT_NEAR(figures.repeatDistance, kApart, 3.0) << c.name;
        } else {
            EXPECT_EQ(figures.repeatedLines, 0) << c.name;
        }
    }
}
