// A scan of the simulated page, judged against the page the simulator drew:
// the same way round and at the resolution the image says it has.

#include <scanpage/ScanPage.h>

#include <recordsession/SimulatedScanner.h>
#include <scannersim/ScannerSimulator.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

using namespace std::chrono_literals;

// The eight ways a picture can be turned and mirrored; 0 leaves it alone.
cv::Mat oriented(const cv::Mat& picture, int way)
{
    cv::Mat out = picture.clone();
    if (way & 4)
        cv::transpose(out, out);
    if (way & 3)
        cv::flip(out, out, (way & 3) == 1 ? 0 : (way & 3) == 2 ? 1 : -1);
    return out;
}

// The baked page in gray, paper white where nothing was painted.
cv::Mat opaqueGray(const cv::Mat& bgra)
{
    cv::Mat gray;
    cv::cvtColor(bgra, gray, cv::COLOR_BGRA2GRAY);
    cv::Mat alpha;
    cv::extractChannel(bgra, alpha, 3);
    gray.setTo(250, alpha == 0);
    return gray;
}

// A square from the middle of a picture.
cv::Mat middleSquare(const cv::Mat& gray, int side)
{
    const cv::Rect square((gray.cols - side) / 2, (gray.rows - side) / 2, side, side);
    return gray(square & cv::Rect(0, 0, gray.cols, gray.rows)).clone();
}

} // namespace

TEST(ScanPageTruthTest, TheScanShowsThePageUnturnedAtItsStatedResolution)
{
    testsupport::TempDir dir;
    recordsession::SimulatedScanner scanner;
    scanpage::ScanOptions options;
    options.address = scanner.address();
    options.frames = 60; // most of the top row
    options.resolution = 2;
    options.engineFolder = dir / "engine";
    options.out = dir / "page.png";
    options.connectTimeout = options.framesTimeout = options.readyTimeout = 60s;
    const scanpage::ScanSummary summary = scanpage::scanPage(options);
    ASSERT_EQ(summary.dpi, 300);

    const cv::Mat baked = cv::imread(options.out.string(), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(baked.type(), CV_8UC4);
    cv::Mat page;
    cv::cvtColor(scanner.simulator().pagePicture(), page, cv::COLOR_BGR2GRAY);
    // Brought to the page picture's resolution, as far as the stated
    // resolution is true.
    const double toPage = scanner.simulator().pageDotsPerInch() / summary.dpi;
    cv::Mat scan;
    cv::resize(opaqueGray(baked), scan, cv::Size(), toPage, toPage, cv::INTER_AREA);
    const int side = std::min({scan.cols, scan.rows, 500}) - 20;
    ASSERT_GT(side, 200);

    // Orientation: the way the scan's middle fits the page best.
    double scores[8];
    cv::Point found[8];
    for (int way = 0; way < 8; ++way) {
        cv::Mat result;
        cv::matchTemplate(page, oriented(middleSquare(scan, side), way), result, cv::TM_CCOEFF_NORMED);
        cv::minMaxLoc(result, nullptr, &scores[way], nullptr, &found[way]);
    }
    EXPECT_GT(scores[0], 0.5);
    for (int way = 1; way < 8; ++way)
        EXPECT_GT(scores[0], scores[way] + 0.2) << "turned or mirrored way " << way;

    // Scale: features of the whole scan matched into the part of the page
    // it shows; the similarity between them has scale 1 when the stated
    // resolution is the true one.
    const cv::Point scanCorner((scan.cols - side) / 2, (scan.rows - side) / 2);
    const cv::Rect shown
        = cv::Rect(found[0] - scanCorner - cv::Point(100, 100), scan.size() + cv::Size(200, 200))
        & cv::Rect(0, 0, page.cols, page.rows);
    const cv::Ptr<cv::ORB> orb = cv::ORB::create(3000);
    std::vector<cv::KeyPoint> scanPoints, pagePoints;
    cv::Mat scanDescriptors, pageDescriptors;
    orb->detectAndCompute(scan, cv::noArray(), scanPoints, scanDescriptors);
    orb->detectAndCompute(page(shown), cv::noArray(), pagePoints, pageDescriptors);
    std::vector<cv::DMatch> matches;
    cv::BFMatcher(cv::NORM_HAMMING, true).match(scanDescriptors, pageDescriptors, matches);
    std::vector<cv::Point2f> from, to;
    for (const cv::DMatch& match : matches) {
        from.push_back(scanPoints[static_cast<std::size_t>(match.queryIdx)].pt);
        to.push_back(pagePoints[static_cast<std::size_t>(match.trainIdx)].pt);
    }
    ASSERT_GE(from.size(), 50u);
    std::vector<unsigned char> inliers;
    const cv::Mat similarity = cv::estimateAffinePartial2D(from, to, inliers, cv::RANSAC, 2.0);
    ASSERT_FALSE(similarity.empty());
    EXPECT_GE(cv::countNonZero(inliers), 30);
    const double scale = std::hypot(similarity.at<double>(0, 0), similarity.at<double>(1, 0));
    EXPECT_NEAR(scale, 1.0, 0.01);
    EXPECT_NEAR(std::atan2(similarity.at<double>(1, 0), similarity.at<double>(0, 0)), 0.0, 0.05);
}
