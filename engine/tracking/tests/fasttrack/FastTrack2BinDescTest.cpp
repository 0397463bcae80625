/*
 * Exercises the binary descriptor tracker on views cut from a synthetic page, where the true
 * motion between two placements is known exactly. A test builds a frame from pixels, projected
 * page points and a prediction, passes it to track(), then checks the pose, the label and which
 * frame has become the reference. Since track() compares with the history left by earlier calls,
 * the order of calls matters, and loops over cases reset the tracker or build a new one. The tests
 * at the end cover the association minimum and the bookkeeping of the history, mostly with frames
 * that carry no features.
 */
#include "fasttrack/SyntheticSweep.h"
#include <testsupport/RecordingLog.h>

#include <tracking/fasttrack/FastTrack2BinDesc.h>
#include <tracking/match/VariableCovPoseSolver.h>

#include <foundation/util/DefaultShuffle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Core::Registration::FastTrack;
using Core::CoreTypes::FeatureImage;
using Core::CoreTypes::PointFeatureList;
using Core::Registration::Matching::FeatureBased::Associator::BriefAssociatorFast;
using Core::Registration::Matching::FeatureBased::PoseSolver::VariableCovPoseSolver;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

// Standard deviation of a feature position, 0.45 pixels expressed in the units of the poses.
// makeTracker() squares it for the solver's covariance and also passes it on as it is.
const double kFeatureSigma = 0.45 * synthetic::kPixel;

std::shared_ptr<FastTrack2BinDesc> makeTracker()
{
    const double s = kFeatureSigma;
    // The tests below depend on these numbers: 10 and 1000 are the smallest and largest feature
    // counts accepted, and 5 is the usual minimum of associations.
    return std::make_shared<FastTrack2BinDesc>(std::make_shared<BriefAssociatorFast>(3, 0.6, 0.01),
        std::make_shared<VariableCovPoseSolver>(CovMatrix3::diagonal(s * s, s * s, 0.0), synthetic::kPixel),
        10, 1000, 5, kFeatureSigma, 4);
}

// A prediction off the truth by about two pixels and a little rotation, as
// the motion sensors give it.
CovPose predictionNear(const pose2& truth)
{
    return CovPose(
        pose2{truth.x + 2 * synthetic::kPixel, truth.y - 1.5 * synthetic::kPixel, truth.phi + 0.005},
        sweep::predictionCovariance());
}

// Features at no point of any grid the tests place.
std::shared_ptr<PointFeatureList> count(std::size_t n)
{
    // Lays the features out in rows of 150 from pixel (20, 20), so feature 151 sits at (21, 21).
    // The list comes out in ascending py.
    auto list = std::make_shared<PointFeatureList>();
    for (std::size_t i = 0; i < n; ++i) {
        Core::CoreTypes::PointFeature f;
        f.px = 20 + int(i % 150);
        f.py = 20 + int(i / 150);
        f.x = f.px * synthetic::kPixel;
        f.y = f.py * synthetic::kPixel;
        list->push_back(f);
    }
    return list;
}

// gtest constructs a new fixture for each test, so a test starts with an empty history. SetUp()
// restarts the shared random generator, which keeps draws made in one test from shifting the
// results of another.
class FastTrack2BinDescTest : public ::testing::Test {
protected:
    void SetUp() override { Utilities::seedDefaultGenerator(); }

    std::shared_ptr<FeatureImage> sweepFrame(int k, const CovPose& prediction, int hintKind = 0)
    {
        const cv::Matx23d at = sweep::sweepPlacement(k);
        return sweep::frame(page, at, sweep::viewFeatures(grid, at), prediction, k, hintKind);
    }

    // The order of these members matters: grid is computed from page, so page has to be
    // initialised first.
    const cv::Mat page = synthetic::page();
    const std::vector<cv::Point2d> grid = sweep::pageGrid(page);
    std::shared_ptr<FastTrack2BinDesc> tracker = makeTracker();
};

TEST_F(FastTrack2BinDescTest, SweepIsTrackedCloseToTheTrueMotion)
{
    // The prediction is deliberately far from zero, so the checks below show that a first frame
    // has its pose replaced by a default one rather than kept.
    const auto first = sweepFrame(0, CovPose(pose2{1, 2, 0.1}, sweep::predictionCovariance()));
    tracker->track(first);
    EXPECT_EQ(first->getPoseLabel(), EPoseLabel_FirstFrame);
    EXPECT_EQ(first->pose(), CovPose());
    EXPECT_TRUE(first->isGraySmoothed());
    EXPECT_EQ(tracker->getLastImage(), first);

    for (int k = 1; k < 12; ++k) {
        SCOPED_TRACE(k);
        // The truth is relative to frame k - 1, because the frame tracked in the previous round is
        // the newest reference by now.
        const pose2 truth = sweep::relativePose(sweep::sweepPlacement(k - 1), sweep::sweepPlacement(k));
        const auto frame = sweepFrame(k, predictionNear(truth));
        tracker->track(frame);
        ASSERT_EQ(frame->getPoseLabel(), EPoseLabel_BinaryDescriptors);
        EXPECT_TRUE(frame->isTracked());
        EXPECT_NEAR(frame->pose().pose.x, truth.x, 0.3 * synthetic::kPixel);
        EXPECT_NEAR(frame->pose().pose.y, truth.y, 0.3 * synthetic::kPixel);
        EXPECT_NEAR(frame->pose().pose.phi, truth.phi, 0.002);
        // The rotation variance follows the spread of the associated features
        // (more than 100 pixels here), not the prediction's.
        const double variance = frame->pose().covariance.element(5);
        EXPECT_GT(variance, 0.0);
        // The bound works out at about 1e-4: atan(0.04) is about 0.04, a quarter of it 0.01, and
        // that is squared.
        EXPECT_LT(variance, std::pow(std::atan(4.0 / 100.0) / 4.0, 2));
        // The offset is the middle of the associated features, inside the view.
        EXPECT_GT(frame->getOffset().x, 0.3 * synthetic::kWidth * synthetic::kPixel);
        EXPECT_LT(frame->getOffset().x, 0.7 * synthetic::kWidth * synthetic::kPixel);
        EXPECT_EQ(tracker->getLastImage(), frame);
    }
    // Ten references are kept; the oldest fell out.
    EXPECT_EQ(tracker->historySize(), FastTrack2BinDesc::kHistoryCapacity);
}

TEST_F(FastTrack2BinDescTest, FrameWithoutOverlapKeepsItsPrediction)
{
    tracker->track(sweepFrame(0, CovPose()));

    // Another page altogether: nothing corresponds.
    const cv::Mat otherPage = synthetic::page(11);
    const cv::Matx23d at = sweep::sweepPlacement(1);
    const CovPose prediction = predictionNear(sweep::relativePose(sweep::sweepPlacement(0), at));
    // Pixels and features both come from the other page, so the frame has plenty of well-placed
    // features and fails for lack of matches, not for lack of features.
    const auto frame = sweep::frame(
        otherPage, at, sweep::viewFeatures(sweep::pageGrid(otherPage, 9.0, 4.0), at), prediction, 1);
    tracker->track(frame);

    // Here the tracker writes the label itself. A frame turned away for its feature count keeps
    // the label it came with, as the next test shows.
    EXPECT_EQ(frame->getPoseLabel(), EPoseLabel_NotMeasured);
    EXPECT_FALSE(frame->isTracked());
    EXPECT_EQ(frame->pose(), prediction);
    // Not tracked, but with aux label 0 it is still the next reference.
    EXPECT_EQ(tracker->getLastImage(), frame);
}

TEST_F(FastTrack2BinDescTest, FeatureCountsOutsideTheRangeLeaveTheFrameAlone)
{
    const CovPose prediction(pose2{0.5, 0.25, 0.01}, sweep::predictionCovariance());
    struct Case {
        std::size_t referenceFeatures;
        std::size_t currentFeatures;
    };
    // The counts 9 and 1001 lie one step outside the accepted range and 150 lies well inside. Both
    // the reference and the current frame take the bad count in turn, since either one is enough
    // to stop tracking.
    for (const Case c : {Case{150, 9}, Case{9, 150}, Case{150, 1001}, Case{1001, 150}}) {
        SCOPED_TRACE(std::to_string(c.referenceFeatures) + " / " + std::to_string(c.currentFeatures));
        tracker->reset();
        const auto at = sweep::sweepPlacement(0);
        tracker->track(sweep::frame(page, at, count(c.referenceFeatures), CovPose(), 0));
        const auto frame = sweep::frame(page, at, count(c.currentFeatures), prediction, 1);
        // The tracker assigns no label 7 in these tests, so finding it again afterwards proves
        // that the label was not touched.
        frame->setPoseLabel(7);
        tracker->track(frame);
        EXPECT_EQ(frame->getPoseLabel(), 7);
        EXPECT_EQ(frame->pose(), prediction);
        EXPECT_FALSE(frame->isGraySmoothed());
        EXPECT_EQ(tracker->getLastImage(), frame);
    }
}

TEST_F(FastTrack2BinDescTest, OnlyTrackedFramesOrAuxLabelZeroBecomeTheReference)
{
    const auto first = sweepFrame(0, CovPose());
    tracker->track(first);
    // Five features are too few to track, and the aux label set next is not zero, so neither
    // condition for becoming the reference holds.
    const auto lost = sweep::frame(page, sweep::sweepPlacement(1), count(5), CovPose(), 1);
    lost->setAuxLabel(2);
    tracker->track(lost);
    EXPECT_EQ(tracker->getLastImage(), first);

    tracker->appendToHistory(first);
    // Appending the frame that the history already holds as its newest does not store it a second
    // time.
    EXPECT_EQ(tracker->historySize(), 1u);
}

TEST_F(FastTrack2BinDescTest, PoseHintKindRaisesTheAssociationsNeeded)
{
    // Twelve page points in view: enough for the usual minimum of 5, not for
    // the 15 a frame with a pose hint kind needs.
    std::vector<cv::Point2d> few;
    // A lattice of four columns 37 pixels apart and three rows 33 pixels apart. Point 5, for
    // instance, is in column 1 and row 1, at (167, 163).
    for (int i = 0; i < 12; ++i)
        few.emplace_back(100 + 30 + 37 * (i % 4), 100 + 30 + 33 * (i / 4));
    // Both rounds use the same geometry and prediction, so a different outcome can come from the
    // hint kind alone.
    for (const int hintKind : {0, 1}) {
        SCOPED_TRACE(hintKind);
        tracker->reset();
        const auto a = sweep::placement(0, 100, 100);
        const auto b = sweep::placement(0.01, 104, 101);
        tracker->track(sweep::frame(page, a, sweep::viewFeatures(few, a), CovPose(), 0));
        const pose2 truth = sweep::relativePose(a, b);
        const auto frame
            = sweep::frame(page, b, sweep::viewFeatures(few, b), predictionNear(truth), 1, hintKind);
        // Guards the premise: if a point had left the view, the count would no longer sit between
        // the two minimums of 5 and 15.
        ASSERT_EQ(frame->getFeatureCount(), 12u);
        tracker->track(frame);
        EXPECT_EQ(
            frame->getPoseLabel(), hintKind == 0 ? EPoseLabel_BinaryDescriptors : EPoseLabel_NotMeasured);
        EXPECT_EQ(frame->isTracked(), hintKind == 0);
    }
}

TEST_F(FastTrack2BinDescTest, TooLittleSupportLeavesTheSolvedPoseAsHint)
{
    const auto a = sweep::sweepPlacement(0);
    const auto b = sweep::sweepPlacement(1);
    tracker->track(sweep::frame(page, a, sweep::viewFeatures(grid, a), CovPose(), 0));

    // Twenty true correspondences among a crowd of features that lie on no
    // grid point of the reference: the overlap holds far more features than
    // the associations account for.
    auto features = sweep::viewFeatures(sweep::pageGrid(page, 9.0, 4.5), b);
    const auto matching = sweep::viewFeatures(grid, b);
    // Takes indices 0, 9, 18 and so on up to 171, which makes twenty features spread over the view
    // instead of twenty neighbours from its top rows.
    for (std::size_t i = 0; i < matching->size() && i < 20 * 9; i += 9)
        features->push_back((*matching)[i]);
    // The extra features were appended at the end, so ascending py has to be restored. A stable
    // sort keeps features of one row in their previous order.
    std::stable_sort(
        features->begin(), features->end(), [](const auto& f, const auto& g) { return f.py < g.py; });

    const pose2 truth = sweep::relativePose(a, b);
    const CovPose prediction = predictionNear(truth);
    const auto frame = sweep::frame(page, b, features, prediction, 1);
    tracker->track(frame);

    // The rejected solution does not reach the pose, which stays at the prediction, but it
    // survives as the pose hint. FastTrackLKM tries such a hint before the prediction when it goes
    // on to area matching.
    EXPECT_EQ(frame->getPoseLabel(), EPoseLabel_NotMeasured);
    EXPECT_EQ(frame->pose(), prediction);
    // Solved from twenty features only: within half a pixel.
    ASSERT_TRUE(frame->hasPoseHint());
    EXPECT_NEAR(frame->getPoseHint().pose.x, truth.x, 0.5 * synthetic::kPixel);
    EXPECT_NEAR(frame->getPoseHint().pose.y, truth.y, 0.5 * synthetic::kPixel);
}

TEST_F(FastTrack2BinDescTest, TwoMotionsInOneFrameKeepOnlyTheChosenOnesFeatures)
{
    const auto a = sweep::sweepPlacement(0);
    tracker->track(sweep::frame(page, a, sweep::viewFeatures(grid, a), CovPose(), 0));

    // The left part of the frame moved like the sweep, the right part four
    // pixels further: two motions among one frame's features.
    const auto left = sweep::sweepPlacement(1);
    cv::Matx23d right = left;
    // Shifts the translation part of the placement by four pixels and leaves the rotation alone,
    // so the two motions differ in x only.
    right(0, 2) += 4.0;
    cv::Mat pixels = synthetic::view(page, left);
    // The seam between the two views is at column 100. The features chosen below stay left of 90
    // or right of 130, away from the seam where the texture mixes both motions.
    synthetic::view(page, right)
        .colRange(100, synthetic::kWidth)
        .copyTo(pixels.colRange(100, synthetic::kWidth));
    auto features = std::make_shared<PointFeatureList>();
    const auto leftFeatures = sweep::viewFeatures(grid, left);
    const auto rightFeatures = sweep::viewFeatures(grid, right);
    for (const auto& f : *leftFeatures)
        if (f.px < 90)
            features->push_back(f);
    const std::size_t leftCount = features->size();
    for (const auto& f : *rightFeatures)
        if (f.px > 130)
            features->push_back(f);
    std::stable_sort(
        features->begin(), features->end(), [](const auto& f, const auto& g) { return f.py < g.py; });
    // Both assertions guard the setup: the right motion needs enough features to be a serious
    // rival, and the left one must have more, or the choice expected below would not be defined.
    ASSERT_GT(features->size() - leftCount, 20u);
    ASSERT_GT(leftCount, features->size() - leftCount);

    const pose2 truth = sweep::relativePose(a, left);
    const auto gray = synthetic::grayImage(pixels);
    const auto frame
        = std::make_shared<FeatureImage>(gray, predictionNear(truth), 0, 1, 1, 1, 0, features, gray);
    tracker->track(frame);

    ASSERT_EQ(frame->getPoseLabel(), EPoseLabel_BinaryDescriptors);
    EXPECT_NEAR(frame->pose().pose.x, truth.x, 0.3 * synthetic::kPixel);
    // The primary (larger, left) motion was chosen and only its features stay.
    EXPECT_GT(frame->getFeatureCount(), leftCount / 2);
    EXPECT_LE(frame->getFeatureCount(), leftCount);
    for (const auto& f : *frame->getFeatures())
        EXPECT_LT(f.px, 90);
    EXPECT_TRUE(std::is_sorted(frame->getFeatures()->begin(), frame->getFeatures()->end(),
        [](const auto& f, const auto& g) { return f.py < g.py; }));
}

// A line of "letters": vertical strips of random texture, every fifth one
// repeating the strip before it, with features at the same places in every
// strip. One strip over, the features of the repeated strips look alike.
struct LetterLine {
    static constexpr int kLetterWidth = 24;

    cv::Mat page = cv::Mat(400, 400, CV_8UC1);
    std::vector<cv::Point2d> points;

    LetterLine()
    {
        constexpr int kAlphabet = 8;
        std::vector<cv::Mat> letters;
        for (int i = 0; i < kAlphabet; ++i)
            letters.push_back(synthetic::page(20 + unsigned(i)).colRange(0, kLetterWidth));
        int letter = 0;
        for (int strip = 0; strip * kLetterWidth < page.cols; ++strip) {
            // Steps of 3 modulo 8 give the letters 3, 6, 1, 4 for strips 0 to 3. Strip 4 repeats
            // letter 4, and strip 5 goes on with 7.
            if (strip % 5 != 4)
                letter = (letter + 3) % kAlphabet;
            // The page is not a multiple of the letter width: strip 16 starts at column 384 and
            // has 16 columns left, so the copy has to be cut to fit.
            const int width = std::min(kLetterWidth, page.cols - strip * kLetterWidth);
            letters[std::size_t(letter)].colRange(0, width).copyTo(
                page.colRange(strip * kLetterWidth, strip * kLetterWidth + width));
            // The small offset in y depends on the row alone (0.4 at y = 4, 0 at 12, 0.8 at 20),
            // so the points of any two strips correspond exactly.
            for (int y = 4; y < page.rows; y += 8)
                for (const double x : {10.3, 14.6})
                    points.emplace_back(strip * kLetterWidth + x, y + 0.4 * (y % 3));
        }
    }
};

TEST_F(FastTrack2BinDescTest, PredictionALetterOffFindsTheRightLetterThroughAWiderWindow)
{
    const LetterLine line;
    const auto a = sweep::placement(0.0, 100.0, 100.0);
    const auto b = sweep::placement(0.0, 120.0, 101.0);
    tracker->track(sweep::frame(line.page, a, sweep::viewFeatures(line.points, a), CovPose(), 0));

    // The sensors say 15 pixels too far: the right places lie just outside
    // the window of five pixels' deviation, those one letter back inside it.
    const pose2 truth = sweep::relativePose(a, b);
    // Letters are 24 pixels wide, so the look-alike place is 24 - 15 = 9 pixels from this
    // prediction, closer than the true one at 15. A tracker that settled for it would miss the
    // truth by a whole letter, far beyond the half pixel allowed below.
    const CovPose prediction(
        pose2{truth.x + 15 * synthetic::kPixel, truth.y, truth.phi}, sweep::predictionCovariance(5.0, 0.005));
    const auto frame = sweep::frame(line.page, b, sweep::viewFeatures(line.points, b), prediction, 1);
    tracker->track(frame);

    ASSERT_EQ(frame->getPoseLabel(), EPoseLabel_BinaryDescriptors);
    EXPECT_NEAR(frame->pose().pose.x, truth.x, 0.5 * synthetic::kPixel);
    EXPECT_NEAR(frame->pose().pose.y, truth.y, 0.5 * synthetic::kPixel);
}

TEST(FastTrack2BinDescCount, RequiredAssociationsGrowWithTheRotation)
{
    struct Case {
        int minimum;
        float angle;
        int required;
    };
    // A small rotation leaves the minimum as it is, 5 at 0.06, while a larger one raises it: 5
    // becomes 19 at 0.2, and 15 becomes 28 at 0.1.
    for (const Case c : {Case{5, 0.0f, 5}, Case{5, 0.05f, 5}, Case{5, 0.06f, 5}, Case{5, -0.06f, 5},
             Case{5, -1.0f, 5}, Case{5, 0.2f, 19}, Case{15, 0.1f, 28}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(FastTrack2BinDesc::requiredAssociations(c.minimum, c.angle), c.required);
    }
}

TEST(FastTrack2BinDescRollBack, AutomaticRollBackKeepsTheThirdNewestReference)
{
    // Zero steps means the automatic mode. With five frames, 0 to 4, it drops 4 and 3 and keeps 2.
    // With two frames just one can go, and a single frame stays.
    struct Case {
        int held;
        std::uint32_t dropped;
        int keptFrame; // frame number of the only reference left
    };
    const cv::Mat page = synthetic::page();
    for (const Case c :
        {Case{0, 0, -1}, Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 2, 0}, Case{5, 2, 2}, Case{12, 2, 9}}) {
        SCOPED_TRACE(c.held);
        auto tracker = makeTracker();
        testsupport::RecordingLog log;
        // Frames without features enter the history untouched.
        for (int k = 0; k < c.held; ++k)
            tracker->track(sweep::frame(page, sweep::sweepPlacement(k), count(0), CovPose(), k));
        const std::size_t before = tracker->historySize();
        EXPECT_EQ(tracker->rollBack(0), c.dropped);
        EXPECT_EQ(log.hasLine("RollBack " + std::to_string(c.dropped) + " images."), c.dropped > 0);
        if (c.keptFrame < 0) {
            EXPECT_FALSE(tracker->getLastImage());
        } else {
            // After a drop the history is down to one entry, although the reported count covers
            // just the frames newer than the kept one: of twelve frames ten were held, 2 are
            // reported and 1 remains.
            EXPECT_EQ(tracker->historySize(), c.dropped > 0 ? 1u : before);
            EXPECT_EQ(tracker->getLastImage()->frameNumber(), c.keptFrame);
        }
    }
}

TEST(FastTrack2BinDescRollBack, RollBackBySteps)
{
    // Five frames, 0 to 4, are held. One step leaves 3 as the newest and three steps leave 1. From
    // five steps on the count is capped at 4, so frame 0 survives, and 11 steps also log the
    // message about the buffer size.
    struct Case {
        unsigned steps;
        std::uint32_t dropped;
        int newestLeft;
    };
    const cv::Mat page = synthetic::page();
    for (const Case c : {Case{1, 1, 3}, Case{3, 3, 1}, Case{5, 4, 0}, Case{11, 4, 0}}) {
        SCOPED_TRACE(c.steps);
        auto tracker = makeTracker();
        for (int k = 0; k < 5; ++k)
            tracker->track(sweep::frame(page, sweep::sweepPlacement(k), count(0), CovPose(), k));
        testsupport::RecordingLog log;
        EXPECT_EQ(tracker->rollBack(c.steps), c.dropped);
        EXPECT_EQ(tracker->getLastImage()->frameNumber(), c.newestLeft);
        EXPECT_EQ(log.hasLine("The rollBack steps must be smaller than the buffer size."), c.steps > 10);
    }
}

TEST(FastTrack2BinDescRollBack, ResetForgetsEveryReference)
{
    auto tracker = makeTracker();
    const cv::Mat page = synthetic::page();
    tracker->track(sweep::frame(page, sweep::sweepPlacement(0), count(0), CovPose(), 0));
    tracker->reset();
    EXPECT_FALSE(tracker->getLastImage());
    // Rolling back an empty history is allowed and reports that nothing was dropped.
    EXPECT_EQ(tracker->rollBack(0), 0u);
    EXPECT_EQ(tracker->name(), L"FastTrack2BinDesc");
}

} // namespace
