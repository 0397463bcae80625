// An area match as a loop-closing edge of the pose graph: two views of one
// page with a known relative pose, matched, their edge inserted the way the
// live loop closing and the last alignment insert it, and the solved
// relative pose compared with the truth.
#include "GraphImages.h"
#include "RecordingBlender.h"
#include "SyntheticScan.h"

#include "tracking/match/LucasKanadeMatcherMobile.h"
#include "tracking/qualitytrack/AreaMatcherLoopClosing.h"
#include "tracking/qualitytrack/FinalAttempts.h"
#include "tracking/qualitytrack/MatchingLoop.h"
#include "tracking/qualitytrack/OverlapEstimator.h"
#include "tracking/qualitytrack/PoseGraph.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Core::Registration::QualityTrack;
using namespace Core::Registration::QualityTrack::GraphOptimization;
using Core::Registration::Matching::AreaBased::LucasKanadeMatcherAbstract;
using Core::Registration::Matching::AreaBased::LucasKanadeMatcherMobile;
using Core::Registration::Matching::AreaBased::LucasKanadeMatchResult;
using qualitytrack_test::RecordingBlender;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;

constexpr double kDegree = M_PI / 180.0;
constexpr double kPixel = synthetic::kPixel;

GraphImage graphImage(int id, const cv::Mat& pixels, const affine2& transform, const cv::Point2d& offset)
{
    IplImage* image = cvCreateImage(cvSize(pixels.cols, pixels.rows), IPL_DEPTH_8U, 1);
    pixels.copyTo(cv::cvarrToMat(image));
    return GraphImage(id, ImageWithTransform(image, transform, 0), transform, 0, 0, offset.x, offset.y,
        std::make_shared<GraphImage::FeatureList>());
}

cv::Mat blankWithPatch(const cv::Rect& patch)
{
    cv::Mat page(400, 400, CV_8UC1, cv::Scalar(235));
    synthetic::page()(patch).copyTo(page(patch));
    return page;
}

struct EdgeCase {
    const char* name;
    double angle; // of the second view, about its centre
    double dx; // pixels
    double dy;
    bool patchOnly; // ink in one corner of the overlap only
};

void PrintTo(const EdgeCase& c, std::ostream* out)
{
    *out << c.name;
}

class AreaMatchEdge : public testing::TestWithParam<EdgeCase> { };

// The second view a neighbouring row, its overlap a strip of the first; the
// live graph put it half a pixel and a third of a degree off. The matched
// edge and the graph's motion, which knows the turn well and the place
// poorly, must together give the true pose.
TEST_P(AreaMatchEdge, SolvedRelativePoseIsTheTrueOne)
{
    const EdgeCase& c = GetParam();
    const cv::Mat page = c.patchOnly ? blankWithPatch(cv::Rect(10, 95, 50, 60)) : synthetic::page();
    const cv::Matx23d placement = synthetic::turned(c.angle, c.dx, c.dy);
    // Frame coordinates off pixel (0, 0), as the simulated scanner's are.
    const affine2 transform = synthetic::pixelToFrameFrom(12.5, 8.5);
    const pose2 truth = synthetic::framePose(synthetic::poseOf(placement), transform);

    const cv::Point2d firstOffset(-0.5 * synthetic::kWidth * kPixel, -0.4 * synthetic::kHeight * kPixel);
    const cv::Point2d secondOffset(-0.3 * synthetic::kWidth * kPixel, -0.6 * synthetic::kHeight * kPixel);
    const GraphImage first
        = graphImage(1, synthetic::view(page, cv::Matx23d(1, 0, 0, 0, 1, 0)), transform, firstOffset);
    const GraphImage second = graphImage(2, synthetic::view(page, placement), transform, secondOffset);

    const pose2 live{truth.x + 0.5 * kPixel, truth.y - 0.5 * kPixel, truth.phi + 0.3 * kDegree};
    LucasKanadeMatcherMobile matcher(kPixel);
    const auto result = attemptMatch(matcher,
        AreaMatcherLoopClosing::matchRequest(
            first, second, CovPose(live, CovMatrix3::diagonal(1e-4, 1e-4, 1e-4))));
    ASSERT_TRUE(result.has_value());
    const LoopClosingChannel::Closure closure = AreaMatcherLoopClosing::closureOf(*result);

    auto blender = std::make_shared<RecordingBlender>();
    PoseGraph graph(
        blender, std::make_shared<Utilities::OverlapEstimator>(-1, 1.0, 1.0), 50, false, 0, kPixel);
    graph.initialize(first);
    // The turn known to a hundredth of a degree, the place to ten pixels.
    const double place = 10.0 * kPixel;
    const double turn = 0.01 * kDegree;
    graph.insertNode(second,
        CovPose(pose2{live.x, live.y, truth.phi},
            CovMatrix3::diagonal(place * place, place * place, turn * turn)),
        1, 1);
    ASSERT_NE(
        graph.insertEdge(1, 2, closure.relativePose, Eigen::Vector2d(closure.centre[0], closure.centre[1])),
        nullptr);
    graph.optimizeNow();
    graph.sendPoseUpdates(true);
    ASSERT_FALSE(blender->commands.empty());
    const auto& updates = *blender->commands.back().poseUpdates;
    ASSERT_EQ(updates.size(), 2u);
    const pose2 solved = qualitytrack_test::relativePose(
        pose2{updates[0].x, updates[0].y, updates[0].phi}, pose2{updates[1].x, updates[1].y, updates[1].phi});

    // Where the solve puts the middle of the overlap, a point of the second
    // frame, against where it truly lies in the first: what a seam between
    // the rows shows.
    const auto apply = [](const pose2& p, const Eigen::Vector2d& q) {
        return Eigen::Vector2d(p.x + std::cos(p.phi) * q.x() - std::sin(p.phi) * q.y(),
            p.y + std::sin(p.phi) * q.x() + std::cos(p.phi) * q.y());
    };
    const Eigen::Vector2d seam(0.5 * synthetic::kWidth * kPixel + transform.tx,
        0.5 * (synthetic::kHeight - c.dy) * kPixel + transform.ty);
    const Eigen::Vector2d error = apply(solved, seam) - apply(truth, seam);
    EXPECT_LT(error.norm(), 0.1 * kPixel) << error.transpose() / kPixel << " px";
    EXPECT_NEAR(solved.phi, truth.phi, 0.05 * kDegree);
    // The matched point lies in the overlap, in the second frame.
    const double u = (closure.centre[0] - transform.tx) / kPixel;
    const double v = (closure.centre[1] - transform.ty) / kPixel;
    EXPECT_GT(v, 0.0);
    EXPECT_LT(v, synthetic::kHeight - c.dy);
    EXPECT_GT(u, 0.0);
    EXPECT_LT(u, synthetic::kWidth);
}

INSTANTIATE_TEST_SUITE_P(AreaMatchEdge, AreaMatchEdge,
    testing::Values(EdgeCase{"straight", 0.0, 4.0, 90.0, false},
        EdgeCase{"turned", 4 * kDegree, -6.0, 90.0, false},
        EdgeCase{"turned, ink in one corner", 3 * kDegree, 3.0, 90.0, true}),
    [](const testing::TestParamInfo<EdgeCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Two frames of a page, the second turned a degree against the first and
// moved down a row.
struct FramePair {
    pose2 truth;
    GraphImage first;
    GraphImage second;
};

FramePair framesOfNeighbouringRows(const cv::Mat& page)
{
    const cv::Matx23d placement = synthetic::turned(1 * kDegree, 6.0, 80.0);
    const affine2 transform = synthetic::pixelToFrameFrom(12.5, 8.5);
    return {synthetic::framePose(synthetic::poseOf(placement), transform),
        graphImage(1, synthetic::view(page, cv::Matx23d(1, 0, 0, 0, 1, 0)), transform, cv::Point2d(0.0, 0.0)),
        graphImage(2, synthetic::view(page, placement), transform, cv::Point2d(0.0, 0.0))};
}

// The live graph placed a neighbouring row some tens of pixels and two
// degrees off, as the fast track's chain alone does under noisy motion: a
// match at that guess finds nothing, and the last alignment's attempt finds
// the true pose from where the frames' pixels place the pair.
TEST(AreaMatchEdge, TheLastAlignmentMatchesAPairTheLiveGraphPlacedFarOff)
{
    const FramePair pair = framesOfNeighbouringRows(synthetic::page());
    const pose2& truth = pair.truth;
    const GraphImage& first = pair.first;
    const GraphImage& second = pair.second;
    const pose2 live{truth.x + 35.0 * kPixel, truth.y - 30.0 * kPixel, truth.phi - 2.0 * kDegree};
    const CovPose guess(live, CovMatrix3::diagonal(0.0, 0.0, 0.02 * 0.02));

    LucasKanadeMatcherMobile plain(kPixel);
    ASSERT_FALSE(attemptMatch(plain, AreaMatcherLoopClosing::matchRequest(first, second, guess)).has_value());

    FinalAttempt attempt;
    attempt.request = AreaMatcherLoopClosing::matchRequest(first, second, guess);
    attempt.older = {first.getGrayImage(), first.getTransform(), live};
    attempt.newerGray = second.getGrayImage();
    FinalAttemptRunner runner([] { return std::make_shared<LucasKanadeMatcherMobile>(kPixel); }, 1);
    runner.add(std::move(attempt));
    const std::vector<FinalAttempt> done = runner.finish();
    ASSERT_EQ(done.size(), 1u);
    ASSERT_TRUE(done[0].result.has_value());
    const pose2& matched = done[0].result->relativePose.pose;
    EXPECT_NEAR(matched.x, truth.x, 0.3 * kPixel);
    EXPECT_NEAR(matched.y, truth.y, 0.3 * kPixel);
    EXPECT_NEAR(matched.phi, truth.phi, 0.05 * kDegree);
    EXPECT_LT(done[0].matchedError, done[0].liveError);
}

// Answers the pair's true pose moved along x by the next of its offsets
// (pixels; none once they run out), one match after another on whichever
// matcher asks, and keeps the guesses it was asked from.
struct ScriptedAnswers {
    pose2 truth;
    std::vector<double> offsets;
    std::vector<pose2> guesses;
};

class ScriptedMatcher : public LucasKanadeMatcherAbstract {
public:
    explicit ScriptedMatcher(std::shared_ptr<ScriptedAnswers> answers)
        : m_answers(std::move(answers))
    {
    }

    bool match(const std::shared_ptr<Core::CoreTypes::FeatureImage>&,
        const std::shared_ptr<Core::CoreTypes::FeatureImage>&) override
    {
        ADD_FAILURE() << "the last alignment only matches images";
        return false;
    }

    LucasKanadeMatchResult matchImages(const cv::Mat&, const cv::Mat&, const pose2& guess, const affine2&,
        const std::shared_ptr<const FeatureList>&) override
    {
        LucasKanadeMatchResult result;
        const std::size_t k = m_answers->guesses.size();
        m_answers->guesses.push_back(guess);
        if (k >= m_answers->offsets.size())
            return result;
        result.ok = true;
        result.pose.pose = m_answers->truth;
        result.pose.pose.x += m_answers->offsets[k] * kPixel;
        result.pose.covariance = CovMatrix3::diagonal(1e-6, 1e-6, 1e-8);
        return result;
    }

    void reset() override { }
    double minimumOverlap() const override { return 0.15; }

private:
    const std::shared_ptr<ScriptedAnswers> m_answers;
};

struct FarGuessCase {
    const char* name;
    cv::Point2d guessOff; // pixels from the truth
    std::vector<double> answers; // see ScriptedAnswers
    std::size_t asked;
    double kept; // the offset of the match kept
};

void PrintTo(const FarGuessCase& c, std::ostream* out)
{
    *out << c.name;
}

class FinalAttemptFromAFarGuess : public testing::TestWithParam<FarGuessCase> { };

// From a guess tens of pixels off a match may settle on a letter or a word
// beside the true overlap, which its pixels still show plainly better than
// the guess; or, from any guess, on a place its pixels refuse. Such a match
// is tried once more from where the frames' pixels place the pair, and the
// one of the two whose pixels agree better is kept. A match near its guess
// that its pixels bear out is not tried again. The page's texture is
// coarse, so that a place a few pixels off lays the frames clearly better
// than one forty off.
TEST_P(FinalAttemptFromAFarGuess, KeepsTheMatchWhosePixelsAgree)
{
    const FarGuessCase& c = GetParam();
    const FramePair pair = framesOfNeighbouringRows(synthetic::page(3, 6.0));
    const pose2& truth = pair.truth;
    const GraphImage& first = pair.first;
    const GraphImage& second = pair.second;
    const pose2 live{truth.x + c.guessOff.x * kPixel, truth.y + c.guessOff.y * kPixel, truth.phi};
    const CovPose guess(live, CovMatrix3::diagonal(0.0, 0.0, 0.02 * 0.02));

    auto answers = std::make_shared<ScriptedAnswers>();
    answers->truth = truth;
    answers->offsets = c.answers;
    FinalAttempt attempt;
    attempt.request = AreaMatcherLoopClosing::matchRequest(first, second, guess);
    attempt.older = {first.getGrayImage(), first.getTransform(), live};
    attempt.newerGray = second.getGrayImage();
    // Each frame lies over the one before it as a frame two pixels off
    // lies over itself: the floor a match is judged by.
    const pose2 twoPixelsOff{2.0 * kPixel, 0.0, 0.0};
    attempt.beforeOlder = FinalAttempt::Placed{first.getGrayImage(), first.getTransform(), twoPixelsOff};
    attempt.beforeNewer = FinalAttempt::Placed{second.getGrayImage(), second.getTransform(), twoPixelsOff};
    FinalAttemptRunner runner([answers] { return std::make_shared<ScriptedMatcher>(answers); }, 1);
    runner.add(std::move(attempt));
    const std::vector<FinalAttempt> done = runner.finish();

    ASSERT_EQ(answers->guesses.size(), c.asked);
    if (c.asked > 1) {
        // The second from where the pixels place the pair, at a quarter of
        // the frames' size: within a few pixels of the truth.
        EXPECT_LT(std::hypot(answers->guesses[1].x - truth.x, answers->guesses[1].y - truth.y), 6.0 * kPixel);
    }
    ASSERT_EQ(done.size(), 1u);
    ASSERT_TRUE(done[0].result.has_value());
    EXPECT_NEAR(done[0].result->relativePose.pose.x, truth.x + c.kept * kPixel, 1e-9);
    EXPECT_NEAR(done[0].result->relativePose.pose.y, truth.y, 1e-9);
    EXPECT_EQ(done[0].borneOut(), c.kept == 0.0);
}

INSTANTIATE_TEST_SUITE_P(AreaMatchEdge, FinalAttemptFromAFarGuess,
    testing::Values(FarGuessCase{"settled_a_letter_off", {35.0, -30.0}, {6.0, 0.0}, 2, 0.0},
        FarGuessCase{"right_though_far_off", {35.0, -30.0}, {0.0, 6.0}, 2, 0.0},
        FarGuessCase{"far_and_no_better", {35.0, -30.0}, {-40.0}, 2, -40.0},
        FarGuessCase{"near_its_guess", {3.0, -2.0}, {0.0}, 1, 0.0},
        FarGuessCase{"refused_near_its_guess", {3.0, -2.0}, {-12.0, 0.0}, 2, 0.0}),
    [](const testing::TestParamInfo<FarGuessCase>& info) { return std::string(info.param.name); });

} // namespace
