/*
 * Tests the tracker that tries binary descriptors first and falls back to Lucas-Kanade area
 * matching, and the variant that uses area matching alone. Scripted matchers replace the real ones
 * in most tests: they answer from a list and log the start pose and reference of each attempt, so
 * the tests can check which matcher ran, how often and from where. Frames cut from a different
 * page make the descriptors fail on purpose and so lead to the fallback. Toward the end one test
 * runs the real matchers and compares the result with the known motion.
 */
#include "fasttrack/SyntheticSweep.h"
#include <testsupport/RecordingLog.h>

#include <tracking/fasttrack/FastTrackLKM.h>
#include <tracking/match/VariableCovPoseSolver.h>

#include <foundation/util/DefaultShuffle.h>

#include <gtest/gtest.h>

namespace {

using namespace Core::Registration::FastTrack;
using Core::CoreTypes::FeatureImage;
using Core::CoreTypes::PointFeature;
using Core::CoreTypes::PointFeatureList;
using Core::Registration::Matching::AreaBased::LucasKanadeMatcherAbstract;
using Core::Registration::Matching::AreaBased::LucasKanadeMatchResult;
using Core::Registration::Matching::FeatureBased::Associator::BriefAssociatorFast;
using Core::Registration::Matching::FeatureBased::PoseSolver::VariableCovPoseSolver;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

const double kFeatureSigma = 0.45 * synthetic::kPixel;
// Differs from the predictions and hints used in the tests, so a frame that ends up with this pose
// can have got it from the scripted matcher alone.
const CovPose kMatchedPose(pose2{0.7, -0.3, 0.02}, CovMatrix3::diagonal(9e-9, 9e-9, 6.2e-5));

// Answers matches from a script and remembers the pose each attempt
// started from.
class ScriptedMatcher : public LucasKanadeMatcherAbstract {
public:
    bool match(
        const std::shared_ptr<FeatureImage>& first, const std::shared_ptr<FeatureImage>& second) override
    {
        // The start pose is noted before a success overwrites it. The matcher takes it from the
        // second frame itself, so the tracker has to place a hint or prediction there before the
        // call.
        startPoses.push_back(second->pose().pose);
        references.push_back(first);
        // Attempts beyond the end of the script count as failures, so a matcher without answers
        // fails on each call. A failure leaves the frame unchanged.
        const bool ok = attempt < answers.size() && answers[attempt];
        ++attempt;
        if (ok)
            second->setPose(kMatchedPose, EPoseLabel_LucasKanade);
        return ok;
    }
    LucasKanadeMatchResult matchImages(const cv::Mat&, const cv::Mat&, const pose2&, const affine2&,
        const std::shared_ptr<const FeatureList>&) override
    {
        return {};
    }
    void reset() override { ++resets; }
    double minimumOverlap() const override { return 0.15; }

    std::vector<bool> answers;
    std::size_t attempt = 0;
    std::vector<pose2> startPoses;
    std::vector<std::shared_ptr<FeatureImage>> references;
    int resets = 0;
};

FastTrackLKM::Params lkmParams()
{
    FastTrackLKM::Params params;
    params.featureSigma = kFeatureSigma;
    params.pixelSize = synthetic::kPixel;
    return params;
}

class FastTrackLKMTest : public ::testing::Test {
protected:
    void SetUp() override { Utilities::seedDefaultGenerator(); }

    std::unique_ptr<FastTrackLKM> makeTracker()
    {
        const double s = kFeatureSigma;
        // The tracker shares the two matchers with the fixture, so a test can inspect them
        // afterwards. A test that replaces standard or hinted has to do so before this call, or it
        // would watch a matcher the tracker does not use.
        return std::make_unique<FastTrackLKM>(std::make_shared<BriefAssociatorFast>(3, 0.6, 0.01),
            std::make_shared<VariableCovPoseSolver>(
                CovMatrix3::diagonal(s * s, s * s, 0.0), synthetic::kPixel),
            lkmParams(), AreaMatchers{standard, hinted});
    }

    std::shared_ptr<FeatureImage> sweepFrame(int k, const CovPose& prediction, int hintKind = 0)
    {
        const cv::Matx23d at = sweep::sweepPlacement(k);
        return sweep::frame(page, at, sweep::viewFeatures(grid, at), prediction, k, hintKind);
    }

    // A frame of another page: descriptors find nothing in common with the sweep.
    std::shared_ptr<FeatureImage> strangerFrame(const CovPose& prediction, int hintKind = 0)
    {
        const cv::Matx23d at = sweep::sweepPlacement(1);
        return sweep::frame(otherPage, at, sweep::viewFeatures(sweep::pageGrid(otherPage, 9.0, 4.0), at),
            prediction, 1, hintKind);
    }

    const cv::Mat page = synthetic::page();
    const cv::Mat otherPage = synthetic::page(11);
    const std::vector<cv::Point2d> grid = sweep::pageGrid(page);
    std::shared_ptr<ScriptedMatcher> standard = std::make_shared<ScriptedMatcher>();
    std::shared_ptr<ScriptedMatcher> hinted = std::make_shared<ScriptedMatcher>();
    const CovPose prediction{pose2{0.25, 0.05, 0.004}, sweep::predictionCovariance()};
};

TEST_F(FastTrackLKMTest, FirstFrameGoesToTheDescriptorTracker)
{
    auto tracker = makeTracker();
    const auto first = sweepFrame(0, prediction);
    tracker->track(first);
    EXPECT_EQ(first->getPoseLabel(), EPoseLabel_FirstFrame);
    EXPECT_EQ(tracker->getLastImage(), first);
    // With no reference there is nothing to match against, so the area matcher must not be asked
    // at all.
    EXPECT_TRUE(standard->startPoses.empty());
    EXPECT_EQ(tracker->name(), L"FastTrackLKM");
}

TEST_F(FastTrackLKMTest, DescriptorTrackedFramesAreNeverAreaMatched)
{
    auto tracker = makeTracker();
    tracker->track(sweepFrame(0, CovPose()));
    const auto frame = sweepFrame(1, prediction);
    tracker->track(frame);
    EXPECT_EQ(frame->getPoseLabel(), EPoseLabel_BinaryDescriptors);
    // Area matching is purely a fallback: one success by descriptors rules it out for the frame,
    // whichever matcher the hint kind would select.
    EXPECT_TRUE(standard->startPoses.empty());
    EXPECT_TRUE(hinted->startPoses.empty());
}

TEST_F(FastTrackLKMTest, UnregisteredFrameIsAreaMatchedAndBecomesTheReference)
{
    struct Case {
        bool succeeds;
        int label;
    };
    for (const Case c : {Case{true, EPoseLabel_LucasKanade}, Case{false, EPoseLabel_NotMeasured}}) {
        SCOPED_TRACE(c.succeeds);
        // A new matcher per case starts with an empty log and its script at the first answer.
        standard = std::make_shared<ScriptedMatcher>();
        standard->answers = {c.succeeds};
        auto tracker = makeTracker();
        const auto reference = sweepFrame(0, CovPose());
        tracker->track(reference);
        const auto frame = strangerFrame(prediction);
        tracker->track(frame);

        ASSERT_EQ(standard->startPoses.size(), 1u);
        // The failed descriptor stage left the prediction in the frame, and with no pose hint that
        // is the single start pose to try.
        EXPECT_EQ(standard->startPoses[0], prediction.pose);
        EXPECT_EQ(standard->references[0], reference);
        EXPECT_EQ(frame->getPoseLabel(), c.label);
        EXPECT_EQ(frame->pose(), c.succeeds ? kMatchedPose : prediction);
        // Even a successful area match does not make the frame count as tracked, so the label is
        // what tells success from failure here.
        EXPECT_FALSE(frame->isTracked());
        // Aux label 0: the next reference either way.
        EXPECT_EQ(tracker->getLastImage(), frame);
    }
}

TEST_F(FastTrackLKMTest, PoseHintIsTriedBeforeThePrediction)
{
    const CovPose hint(pose2{0.3, 0.1, 0.01}, sweep::predictionCovariance(1.0));
    struct Case {
        std::vector<bool> answers;
        std::size_t attempts;
    };
    // The number of attempts follows from the script: a first success ends the search after the
    // hint, and a first failure leads to a second try from the prediction.
    for (const Case& c : {Case{{true}, 1}, Case{{false, true}, 2}, Case{{false, false}, 2}}) {
        SCOPED_TRACE(c.answers.size());
        standard = std::make_shared<ScriptedMatcher>();
        standard->answers = c.answers;
        auto tracker = makeTracker();
        tracker->track(sweepFrame(0, CovPose()));
        const auto frame = strangerFrame(prediction);
        frame->setPoseHint(hint);
        tracker->track(frame);

        ASSERT_EQ(standard->startPoses.size(), c.attempts);
        EXPECT_EQ(standard->startPoses[0], hint.pose);
        if (c.attempts > 1) {
            EXPECT_EQ(standard->startPoses[1], prediction.pose);
        }
        const bool matched = c.answers.back();
        // After two failures the prediction must be back in the frame; the hint tried in between
        // must not remain as its pose.
        EXPECT_EQ(frame->pose(), matched ? kMatchedPose : prediction);
    }
}

TEST_F(FastTrackLKMTest, FewFeaturesPredictedInViewSkipTheDescriptors)
{
    // Shifted by 185 pixels, only features left of column 15 stay in view.
    const CovPose farOff(pose2{185 * synthetic::kPixel, 0.0, 0.0}, sweep::predictionCovariance());
    // Ten features in view are just enough for the descriptors and nine are one too few. A feature
    // at column 5 lands at 190 and stays in view, while one at column 100 lands at 285 and leaves
    // it.
    for (const int inView : {9, 10}) {
        SCOPED_TRACE(inView);
        standard = std::make_shared<ScriptedMatcher>();
        auto tracker = makeTracker();
        tracker->track(sweepFrame(0, CovPose()));
        auto features = std::make_shared<PointFeatureList>();
        // Both rounds have 60 features in total, well within the accepted range, so it is the
        // number predicted in view that decides.
        for (int i = 0; i < 60; ++i) {
            PointFeature f;
            f.px = i < inView ? 5 : 100;
            f.py = 20 + 2 * i;
            f.x = f.px * synthetic::kPixel;
            f.y = f.py * synthetic::kPixel;
            features->push_back(f);
        }
        const auto frame = sweep::frame(page, sweep::sweepPlacement(1), features, farOff, 1);
        frame->setPoseLabel(7);
        tracker->track(frame);

        // The descriptor tracker smooths every frame it examines.
        EXPECT_EQ(frame->isGraySmoothed(), inView == 10);
        ASSERT_EQ(standard->startPoses.size(), 1u);
        EXPECT_EQ(standard->startPoses[0], farOff.pose);
        // Label 7 survives when the descriptor tracker is skipped, since nothing else writes a
        // label after a failed match. Once the descriptors run, their failure replaces it with
        // NotMeasured.
        EXPECT_EQ(frame->getPoseLabel(), inView == 10 ? EPoseLabel_NotMeasured : 7);
    }
}

TEST_F(FastTrackLKMTest, HintKindChoosesTheMatcher)
{
    struct Case {
        int hintKind;
        bool hintedMatcher;
    };
    // Kinds 1 and 2 go to the hinted matcher, 0 and 3 to the standard one. Neither has answers, so
    // the single attempt also shows that a failure is not passed on to the other matcher.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.hintKind);
        standard = std::make_shared<ScriptedMatcher>();
        hinted = std::make_shared<ScriptedMatcher>();
        auto tracker = makeTracker();
        tracker->track(sweepFrame(0, CovPose()));
        tracker->track(strangerFrame(prediction, c.hintKind));
        EXPECT_EQ(hinted->startPoses.size(), c.hintedMatcher ? 1u : 0u);
        EXPECT_EQ(standard->startPoses.size(), c.hintedMatcher ? 0u : 1u);
    }
}

TEST_F(FastTrackLKMTest, ResetAndRollBackReachTheDescriptorTracker)
{
    auto tracker = makeTracker();
    // Frame 0 has no predecessor, so its prediction is the motion from its placement to itself.
    // The later ones are predicted exactly.
    for (int k = 0; k < 4; ++k)
        tracker->track(sweepFrame(k,
            CovPose(sweep::relativePose(sweep::sweepPlacement(k > 0 ? k - 1 : 0), sweep::sweepPlacement(k)),
                sweep::predictionCovariance())));
    // Of the frames 0 to 3 the automatic roll-back drops 3 and 2, which leaves frame 1 as the
    // newest.
    EXPECT_EQ(tracker->rollBack(0), 2u);
    EXPECT_EQ(tracker->getLastImage()->frameNumber(), 1);
    tracker->reset();
    EXPECT_FALSE(tracker->getLastImage());
    // A reset has to reach both area matchers too, not just the descriptor history.
    EXPECT_EQ(standard->resets, 1);
    EXPECT_EQ(hinted->resets, 1);
}

TEST_F(FastTrackLKMTest, LucasKanadeOnlyMatchesEachFrameAgainstThePreviousOne)
{
    FastTrackLKMOnly tracker(FastTrackLKMOnly::Params{synthetic::kPixel, 0.0, 2.0f, 3}, {standard, hinted});
    EXPECT_EQ(tracker.name(), L"FastTrackLKMOnly");
    const auto first = sweepFrame(0, prediction);
    // Set explicitly so that the check below can tell an untouched label from one written by the
    // tracker. Without a previous frame this variant marks nothing, whereas FastTrackLKM labels
    // its first frame.
    first->setPoseLabel(0);
    tracker.track(first);
    EXPECT_EQ(first->pose(), prediction);
    EXPECT_EQ(first->getPoseLabel(), 0);
    EXPECT_EQ(tracker.getLastImage(), first);

    testsupport::RecordingLog log;
    // The first answer is for the pose hint and the second for the prediction, so the frame
    // succeeds on its second attempt. The log must therefore announce the hint and report success,
    // but not success with the hint.
    standard->answers = {false, true};
    const auto second = sweepFrame(1, prediction);
    second->setPoseHint(CovPose(pose2{0.1, 0.2, 0.0}, CovMatrix3()));
    tracker.track(second);
    EXPECT_EQ(standard->startPoses, (std::vector<pose2>{pose2{0.1, 0.2, 0.0}, prediction.pose}));
    EXPECT_EQ(standard->references.back(), first);
    EXPECT_EQ(second->getPoseLabel(), EPoseLabel_LucasKanade);
    EXPECT_TRUE(log.hasLine("############# Lucas-Kanade received a pose hint for frame 1"));
    EXPECT_FALSE(log.hasLine("############# Lucas-Kanade SUCCESS with HINT for frame 1"));
    EXPECT_TRUE(log.hasLine("############# Lucas-Kanade SUCCESS for frame 1"));

    // A failure leaves the frame as it came and still makes it the last frame.
    const auto third = sweepFrame(2, prediction);
    third->setPoseLabel(EPoseLabel_LucasKanade);
    // Both scripted answers are used up by now, so this attempt fails without a further entry.
    tracker.track(third);
    EXPECT_EQ(third->pose(), prediction);
    EXPECT_TRUE(log.hasLine("############# Lucas-Kanade FAIL for frame 2"));
    EXPECT_EQ(tracker.getLastImage(), third);

    // There is no history to roll back here, and reset() clears the matchers but keeps the last
    // frame.
    EXPECT_EQ(tracker.rollBack(2), 0u);
    tracker.reset();
    EXPECT_EQ(tracker.getLastImage(), third);
    EXPECT_EQ(standard->resets, 1);
}

TEST_F(FastTrackLKMTest, AreaMatchingRegistersAFrameWithTooFewFeatures)
{
    const double s = kFeatureSigma;
    // No matchers are passed in, so the tracker builds its own and the match below is a real one.
    FastTrackLKM tracker(std::make_shared<BriefAssociatorFast>(3, 0.6, 0.01),
        std::make_shared<VariableCovPoseSolver>(CovMatrix3::diagonal(s * s, s * s, 0.0), synthetic::kPixel),
        lkmParams());
    const auto a = sweep::sweepPlacement(0);
    const auto b = sweep::sweepPlacement(1);
    tracker.track(sweep::colourFrame(page, a, sweep::viewFeatures(grid, a), CovPose(), 0));

    // Five features are too few for descriptors; the texture carries the match.
    auto few = sweep::viewFeatures(grid, b);
    few->resize(5);
    const pose2 truth = sweep::relativePose(a, b);
    // The prediction is one whole pixel off in x while the result must be within 0.2 pixels, so
    // merely keeping the prediction would fail the test.
    const auto frame = sweep::colourFrame(page, b, few,
        CovPose(pose2{truth.x + synthetic::kPixel, truth.y, truth.phi}, sweep::predictionCovariance()), 1);
    tracker.track(frame);

    ASSERT_EQ(frame->getPoseLabel(), EPoseLabel_LucasKanade);
    EXPECT_FALSE(frame->isTracked());
    EXPECT_NEAR(frame->pose().pose.x, truth.x, 0.2 * synthetic::kPixel);
    EXPECT_NEAR(frame->pose().pose.y, truth.y, 0.2 * synthetic::kPixel);
    EXPECT_NEAR(frame->pose().pose.phi, truth.phi, 0.002);
    EXPECT_EQ(tracker.getLastImage(), frame);
}

TEST(FastTrackLKMConstruction, BuildsItsOwnMatchers)
{
    FastTrackLKMOnly only(FastTrackLKMOnly::Params{synthetic::kPixel, 0.0, 2.0f, 3});
    EXPECT_FALSE(only.getLastImage());
    // A pixel size of zero is refused on construction, before any frame is seen.
    EXPECT_THROW(FastTrackLKMOnly(FastTrackLKMOnly::Params{0.0, 0.0, 2.0f, 3}), std::invalid_argument);
}

} // namespace
