// Aligning two frames by their gray levels as a whole, where they show
// ruled lines that give an area matcher no corners to follow.
#include "SyntheticScan.h"

#include "tracking/qualitytrack/IntensityAlignment.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

using namespace qualitytrack_test;
using Core::Registration::QualityTrack::alignByIntensity;
using Core::Registration::QualityTrack::GuessReach;
using Core::Registration::QualityTrack::LkmRequest;
using Utilities::Types::Basic::affine2;

namespace {

// Paper with dark lines 24 pixels apart that end at column 260.
cv::Mat ruledPage()
{
    cv::Mat page(400, 400, CV_8UC1, cv::Scalar(230));
    for (int y = 12; y < page.rows; y += 24)
        cv::line(page, {0, y}, {260, y}, cv::Scalar(60), 3);
    cv::GaussianBlur(page, page, cv::Size(), 1.2);
    return page;
}

// The pose of view b's frame coordinates in view a's, both placed on the
// page by pageFromView, for the pixel-to-frame transform t.
pose2 framePoseBetween(const cv::Matx23d& a, const cv::Matx23d& b, const affine2& t)
{
    const cv::Matx33d fa(a(0, 0), a(0, 1), a(0, 2), a(1, 0), a(1, 1), a(1, 2), 0, 0, 1);
    const cv::Matx33d fb(b(0, 0), b(0, 1), b(0, 2), b(1, 0), b(1, 1), b(1, 2), 0, 0, 1);
    const cv::Matx33d relative = fa.inv() * fb;
    const cv::Matx23d grid(
        relative(0, 0), relative(0, 1), relative(0, 2), relative(1, 0), relative(1, 1), relative(1, 2));
    return synthetic::framePose(synthetic::poseOf(grid), t);
}

struct Pair {
    LkmRequest request;
    pose2 truth;
};

// The newer view turned and shifted against the older one, both over the
// lines' ends; the guess off the truth by guessOff.
Pair ruledPair(const cv::Mat& page, const pose2& guessOff)
{
    cv::Matx23d older = synthetic::turned(0.0, 0.0, 0.0);
    cv::Matx23d newer = synthetic::turned(0.01, 9.0, 5.0);
    for (cv::Matx23d* view : {&older, &newer}) {
        (*view)(0, 2) += 120;
        (*view)(1, 2) += 100;
    }
    const affine2 transform = synthetic::pixelToFrameFrom(12.0, 7.0);
    Pair pair;
    pair.truth = framePoseBetween(older, newer, transform);
    pair.request.firstImage = synthetic::grayImage(synthetic::view(page, older)).image();
    pair.request.secondImage = synthetic::grayImage(synthetic::view(page, newer)).image();
    pair.request.firstId = 4;
    pair.request.secondId = 5;
    pair.request.secondTransform = transform;
    pair.request.guess
        = CovPose(pose2{pair.truth.x + guessOff.x, pair.truth.y + guessOff.y, pair.truth.phi + guessOff.phi},
            CovMatrix3::diagonal(0.0, 0.0, 4e-4));
    return pair;
}

TEST(IntensityAlignment, RuledLinesFixTheTurnAndTheOffsetAcrossThemFromAGuessADegreeOff)
{
    const Pair pair = ruledPair(ruledPage(), {0.5 * synthetic::kPixel, 2.0 * synthetic::kPixel, 0.02});
    const auto found = alignByIntensity(pair.request);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->firstId, 4);
    EXPECT_EQ(found->secondId, 5);
    const pose2& pose = found->relativePose.pose;
    EXPECT_NEAR(pose.phi, pair.truth.phi, 0.001);
    EXPECT_NEAR(pose.y, pair.truth.y, 0.3 * synthetic::kPixel);
    EXPECT_NEAR(pose.x, pair.truth.x, synthetic::kPixel);
    // Along the lines only their ends hold the match: that direction is
    // much the looser.
    const auto& covariance = found->relativePose.covariance;
    EXPECT_GT(covariance.element(0), 4.0 * covariance.element(2));
    EXPECT_GT(covariance.element(2), 0.0);
    // The edge is anchored inside the newer frame.
    EXPECT_GT(found->centre[0], 12.0 * synthetic::kPixel);
    EXPECT_LT(found->centre[0], (12.0 + synthetic::kWidth) * synthetic::kPixel);
    EXPECT_GT(found->centre[1], 7.0 * synthetic::kPixel);
    EXPECT_LT(found->centre[1], (7.0 + synthetic::kHeight) * synthetic::kPixel);
}

TEST(IntensityAlignment, ASensorGuessADozenPixelsOffIsPulledIn)
{
    // Over paper a step's guess is the sensors' alone, off along the lines
    // and across them (by less than half their spacing).
    const Pair pair = ruledPair(ruledPage(), {10.0 * synthetic::kPixel, -6.0 * synthetic::kPixel, 0.01});
    const auto found = alignByIntensity(pair.request, GuessReach::SensorSteps);
    ASSERT_TRUE(found);
    const pose2& pose = found->relativePose.pose;
    EXPECT_NEAR(pose.phi, pair.truth.phi, 0.001);
    EXPECT_NEAR(pose.y, pair.truth.y, 0.3 * synthetic::kPixel);
    EXPECT_NEAR(pose.x, pair.truth.x, synthetic::kPixel);
    // A guess of the pose graph's that far off found a neighbouring line.
    EXPECT_FALSE(alignByIntensity(pair.request, GuessReach::Graph));
}

// Paper with a grain of this deviation up to the sheet's edge at column
// 230, the dark desk beyond.
cv::Mat sheetEdgePage(double grain)
{
    cv::Mat page(400, 400, CV_8UC1, cv::Scalar(0));
    cv::RNG random(7);
    random.fill(page, cv::RNG::NORMAL, cv::Scalar(0), cv::Scalar(grain));
    cv::GaussianBlur(page, page, cv::Size(), 1.5);
    page += cv::Scalar(225);
    page.colRange(230, page.cols).setTo(cv::Scalar(40));
    cv::GaussianBlur(page, page, cv::Size(), 1.0);
    return page;
}

TEST(IntensityAlignment, AlongASheetsEdgeAMatchHoldsTheWayAcrossAndLeavesTheSlideToTheOtherEdges)
{
    // The deviations of the offset, the way it is known best first, in pixels.
    const auto spreads = [](const CovMatrix3& c) {
        Eigen::Matrix2d offset;
        offset << c.element(0), c.element(1), c.element(1), c.element(2);
        return Eigen::Vector2d(
            Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d>(offset).eigenvalues().cwiseSqrt()
            / synthetic::kPixel);
    };
    // A faint grain leaves the way along the edge loose wherever the guess
    // came from; a grain that holds it to a tenth of a pixel still beats
    // the sensors' guess along the path, but between rows it is left to the
    // rows' own edges like any slide.
    const struct {
        double grain;
        GuessReach reach;
        bool slideKept;
    } cases[] = {
        {2.0, GuessReach::SensorSteps, false},
        {2.0, GuessReach::Graph, false},
        {16.0, GuessReach::SensorSteps, true},
        {16.0, GuessReach::Graph, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "grain " << c.grain << (c.reach == GuessReach::Graph ? " between rows" : " along the path"));
        const Pair pair
            = ruledPair(sheetEdgePage(c.grain), {2.0 * synthetic::kPixel, 6.0 * synthetic::kPixel, 0.0});
        const auto found = alignByIntensity(pair.request, c.reach);
        ASSERT_TRUE(found);
        EXPECT_NEAR(found->relativePose.pose.x, pair.truth.x, 0.3 * synthetic::kPixel);
        const Eigen::Vector2d deviations = spreads(found->relativePose.covariance);
        EXPECT_LT(deviations[0], 0.5);
        if (c.slideKept)
            EXPECT_LT(deviations[1], 0.3);
        else
            EXPECT_GT(deviations[1], 100.0);
    }
}

TEST(IntensityAlignment, FramesWithNothingToAlignByGiveNoMatch)
{
    // Blank paper; frames placed apart; a frame of another size.
    const cv::Mat blank(400, 400, CV_8UC1, cv::Scalar(230));
    EXPECT_FALSE(alignByIntensity(ruledPair(blank, {}).request));

    Pair apart = ruledPair(ruledPage(), {});
    apart.request.guess.pose.x += 2.0 * synthetic::kWidth * synthetic::kPixel;
    EXPECT_FALSE(alignByIntensity(apart.request));

    Pair sizes = ruledPair(ruledPage(), {});
    sizes.request.secondImage = synthetic::grayImage(cv::Mat(80, 60, CV_8UC1, cv::Scalar(230))).image();
    EXPECT_FALSE(alignByIntensity(sizes.request));
}

} // namespace
