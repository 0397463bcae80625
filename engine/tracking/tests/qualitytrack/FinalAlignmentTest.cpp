// The last alignment at the scan's end: frames over ink matched by area
// against the older frames of a neighbouring row they overlap where no edge
// joins the two rows nearby yet, each match an edge of the graph before the
// last solve unless the solve leaves it far from what it measured.
#include "QualityTrackFixture.h"

#include "tracking/match/LucasKanadeMatcherAbstract.h"

#include <foundation/util/DefaultShuffle.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

using namespace qualitytrack_test;

namespace {

using Core::Registration::Matching::AreaBased::LucasKanadeMatcherAbstract;
using Core::Registration::Matching::AreaBased::LucasKanadeMatchResult;
using Core::Registration::QualityTrack::FinalMatcherFactory;
using Utilities::Types::Basic::affine2;

// Knows every frame by its pixels and answers with the frames' true
// relative pose, as a perfect area matcher would; the last alignment's
// matches run side by side, so one matcher answers them all under a lock.
// offsetPerMatch moves each answer by that much more than the one before:
// what a matcher whose adaptive state carried from match to match would do.
// offsetPerDraw moves it by that much times a draw of the running thread's
// shuffle source (0 to 15): what a consensus search's sampling does.
class TruthfulMatcher : public LucasKanadeMatcherAbstract {
public:
    explicit TruthfulMatcher(
        const std::vector<ScanFrame>& frames, double offsetPerMatch = 0.0, double offsetPerDraw = 0.0)
        : m_frames(frames)
        , m_offsetPerMatch(offsetPerMatch)
        , m_offsetPerDraw(offsetPerDraw)
    {
    }

    bool match(const std::shared_ptr<Core::CoreTypes::FeatureImage>&,
        const std::shared_ptr<Core::CoreTypes::FeatureImage>&) override
    {
        ADD_FAILURE() << "the last alignment only matches images";
        return false;
    }

    LucasKanadeMatchResult matchImages(const cv::Mat& first, const cv::Mat& second, const pose2&,
        const affine2&, const std::shared_ptr<const FeatureList>&) override
    {
        LucasKanadeMatchResult result;
        const auto a = indexOf(first), b = indexOf(second);
        if (a < 0 || b < 0) {
            ADD_FAILURE() << "asked to match pixels of no frame";
            return result;
        }
        const std::pair<int, int> pair(m_frames[a].image->frameNumber(), m_frames[b].image->frameNumber());
        const auto draw = static_cast<double>(Utilities::DefaultGenerator().engine()() % 16);
        const std::lock_guard<std::mutex> lock(m_mutex);
        result.ok = true;
        result.pose.pose = relativePose(m_frames[a].truth, m_frames[b].truth);
        result.pose.pose.x += m_offsetPerMatch * static_cast<double>(pairs.size()) + m_offsetPerDraw * draw;
        pairs.insert(pair);
        // A line taken for its neighbour: the frame placed a line off.
        if (wrongPairs.count(pair) > 0)
            result.pose.pose.y += kLineOff;
        result.pose.covariance = CovMatrix3::diagonal(1e-6, 1e-6, 1e-8);
        return result;
    }

    void reset() override { }
    double minimumOverlap() const override { return 0.15; }

    static constexpr double kLineOff = 20 * synthetic::kPixel;
    std::set<std::pair<int, int>> pairs; // (older, newer) frame ids asked for
    // The pairs answered a line off.
    std::set<std::pair<int, int>> wrongPairs;

private:
    // By content: the graph hands older frames' pixels out unpacked into
    // images of its own, so their address is no frame's.
    int indexOf(const cv::Mat& pixels) const
    {
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            const cv::Mat& own = m_frames[i].image->getGrayImage().image().mat();
            if (own.size() == pixels.size() && own.type() == pixels.type()
                && cv::norm(own, pixels, cv::NORM_INF) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    const std::vector<ScanFrame>& m_frames;
    const double m_offsetPerMatch;
    const double m_offsetPerDraw;
    std::mutex m_mutex;
};

struct Finalized {
    std::vector<EdgeLogEntry> before; // the edges when the last frame was in
    std::vector<EdgeLogEntry> after;
    std::vector<rendering::Command::PoseUpdate> poses;
};

// Closures the live matching found are applied at the scan's end, before
// the last alignment. threads: see QTBackEnd::setFinalAlignmentThreads;
// drawsBefore: what the scan's thread draws from its shuffle source just
// before its end.
Finalized finalizeScan(const std::vector<ScanFrame>& frames, const FinalMatcherFactory& makeMatcher,
    const std::vector<LoopClosingChannel::Closure>& liveClosures = {}, int threads = 0, int drawsBefore = 0)
{
    SteppedQualityTrack track;
    track.backEnd->setOneRequestPerPass(true);
    track.backEnd->setFinalAlignment(makeMatcher);
    track.backEnd->setFinalAlignmentThreads(threads);
    for (const auto& frame : frames) {
        track.frontEnd.insert(*frame.image, false);
        track.settle();
    }
    Finalized out;
    track.loopClosing->closures.insert(
        track.loopClosing->closures.end(), liveClosures.begin(), liveClosures.end());
    out.before = track.backEnd->edgeLog();
    for (int i = 0; i < drawsBefore; ++i)
        Utilities::DefaultGenerator().engine()();
    track.requests.push(std::make_shared<QTFinalizeRequest>());
    track.settle();
    out.after = track.backEnd->edgeLog();
    if (const rendering::Command* batch = track.lastPoseBatch())
        out.poses = *batch->poseUpdates;
    return out;
}

// Every attempt asks the one matcher.
Finalized finalizeScan(const std::vector<ScanFrame>& frames, const std::shared_ptr<TruthfulMatcher>& matcher,
    const std::vector<LoopClosingChannel::Closure>& liveClosures = {})
{
    FinalMatcherFactory makeMatcher;
    if (matcher)
        makeMatcher = [matcher] { return matcher; };
    return finalizeScan(frames, makeMatcher, liveClosures);
}

using Pair = std::pair<int, int>;

// Whether an edge links frames within the last alignment's window of both.
bool linkedNear(const std::vector<EdgeLogEntry>& edges, const Pair& pair)
{
    for (const EdgeLogEntry& e : edges) {
        const auto [older, newer] = std::minmax(e.from, e.to);
        if (std::abs(older - pair.first) <= QTBackEnd::kFinalEdgeWindow
            && std::abs(newer - pair.second) <= QTBackEnd::kFinalEdgeWindow)
            return true;
    }
    return false;
}

// The last alignment's bridges along the path (QTBackEnd::kBridgeReach) pair
// frames at least two ids apart; the rows of this small circle pair
// next-door frames.
bool isBridge(const Pair& pair)
{
    return pair.second - pair.first >= 2 && pair.second - pair.first <= QTBackEnd::kBridgeReach;
}

// Edge for edge and pose for pose.
void expectSameScan(const Finalized& side, const Finalized& alone)
{
    ASSERT_EQ(side.after.size(), alone.after.size());
    for (std::size_t k = 0; k < alone.after.size(); ++k) {
        const EdgeLogEntry &a = alone.after[k], &b = side.after[k];
        EXPECT_EQ(std::make_tuple(b.from, b.to, b.kind), std::make_tuple(a.from, a.to, a.kind))
            << "edge " << k;
        EXPECT_EQ(b.relativePose.pose.x, a.relativePose.pose.x) << "edge " << k;
        EXPECT_EQ(b.relativePose.pose.y, a.relativePose.pose.y) << "edge " << k;
        EXPECT_EQ(b.relativePose.pose.phi, a.relativePose.pose.phi) << "edge " << k;
    }
    ASSERT_EQ(side.poses.size(), alone.poses.size());
    for (std::size_t k = 0; k < alone.poses.size(); ++k) {
        const auto &a = alone.poses[k], &b = side.poses[k];
        EXPECT_EQ(std::make_tuple(b.id, b.x, b.y, b.phi), std::make_tuple(a.id, a.x, a.y, a.phi))
            << "pose " << k;
    }
}

void expectPosesAtTruth(const Finalized& scan, const std::vector<ScanFrame>& frames, double within = 0.05)
{
    ASSERT_EQ(scan.poses.size(), frames.size());
    for (const auto& update : scan.poses) {
        const pose2& truth = frames.at(update.id - 1).truth;
        EXPECT_LT(std::hypot(update.x - truth.x, update.y - truth.y), within) << "frame " << update.id;
    }
}

// Nothing, one answer a line off among right ones, or two neighbouring
// answers (the attempts counted from 1 in the order of the pairs' newer
// frames) a line off the same way, which confirm each other: the right
// answers join the graph, the wrong ones do not (the frames' pixels refuse
// them, or the solve takes them back), and the page stays where the truth
// is.
class FinalAlignmentAnswers : public ::testing::TestWithParam<std::set<int>> { };

TEST_P(FinalAlignmentAnswers, RowsTheLiveMatchingLeftUnlinkedAreJoinedByTheRightAnswersOnly)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    // The pairs tried do not depend on the answers: a scan answered right
    // names them, the pairs' order is that of their newer frames.
    std::vector<Pair> tried;
    {
        auto probe = std::make_shared<TruthfulMatcher>(frames);
        finalizeScan(frames, probe);
        tried.assign(probe->pairs.begin(), probe->pairs.end());
        std::sort(
            tried.begin(), tried.end(), [](const Pair& a, const Pair& b) { return a.second < b.second; });
    }
    auto matcher = std::make_shared<TruthfulMatcher>(frames);
    for (const int attempt : GetParam()) {
        ASSERT_LE(static_cast<std::size_t>(attempt), tried.size());
        matcher->wrongPairs.insert(tried[static_cast<std::size_t>(attempt - 1)]);
    }
    const Finalized scan = finalizeScan(frames, matcher);

    ASSERT_GT(scan.after.size(), scan.before.size());
    const std::vector<EdgeLogEntry> added(
        scan.after.begin() + static_cast<std::ptrdiff_t>(scan.before.size()), scan.after.end());
    std::set<Pair> joined;
    std::set<Pair> joinedRows;
    for (std::size_t k = 0; k < added.size(); ++k) {
        const EdgeLogEntry& e = added[k];
        EXPECT_EQ(e.kind, EdgeLogEntry::EKind_LucasKanade);
        EXPECT_LT(e.from, e.to);
        joined.insert({e.from, e.to});
        if (isBridge({e.from, e.to}))
            continue;
        // Only where nothing joins the two rows nearby yet.
        EXPECT_FALSE(linkedNear(scan.before, {e.from, e.to})) << e.from << " - " << e.to;
        EXPECT_FALSE(
            linkedNear({added.begin(), added.begin() + static_cast<std::ptrdiff_t>(k)}, {e.from, e.to}))
            << e.from << " - " << e.to;
        joinedRows.insert({e.from, e.to});
    }
    std::set<Pair> right = matcher->pairs;
    ASSERT_EQ(matcher->wrongPairs.size(), GetParam().size());
    for (const Pair& wrong : matcher->wrongPairs) {
        ASSERT_EQ(right.erase(wrong), 1U);
        EXPECT_EQ(joined.count(wrong), 0U) << wrong.first << " - " << wrong.second;
    }
    // A bridge joins only where the live graph is clearly off.
    std::set<Pair> rightRows;
    for (const Pair& pair : right)
        if (!isBridge(pair))
            rightRows.insert(pair);
    EXPECT_FALSE(rightRows.empty());
    EXPECT_EQ(joinedRows, rightRows);
    expectPosesAtTruth(scan, frames);
}

INSTANTIATE_TEST_SUITE_P(FinalAlignment, FinalAlignmentAnswers,
    ::testing::Values(std::set<int>{}, std::set<int>{1}, std::set<int>{2}, std::set<int>{1, 2}));

// Fast tracking misjudged the motion into each frame given by this much.
void slipMotions(const std::vector<ScanFrame>& frames, const std::map<int, pose2>& slips)
{
    for (const auto& [id, slip] : slips) {
        auto& image = *frames.at(static_cast<std::size_t>(id - 1)).image;
        CovPose motion = image.pose();
        motion.pose.x += slip.x;
        motion.pose.y += slip.y;
        image.setPose(motion, image.getPoseLabel());
    }
}

// The pairs the last alignment joined.
std::set<Pair> joinedAtTheEnd(const Finalized& scan)
{
    std::set<Pair> joined;
    for (auto e = scan.after.begin() + static_cast<std::ptrdiff_t>(scan.before.size()); e != scan.after.end();
         ++e)
        joined.insert({e->from, e->to});
    return joined;
}

// Fast tracking slipped at three frames, each by another amount, so the
// live graph is bent where the rows meet: each right answer corrects the
// rows by a different amount, and none has a neighbour that moves them the
// same way. Their pixels show them right, and the page comes out where the
// truth is.
TEST(FinalAlignment, RightAnswersWhereTheLiveGraphIsBentJoinWithoutANeighbourAlike)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    const std::map<int, pose2> slips = {{8, {3 * synthetic::kPixel, 0.0, 0.0}},
        {20, {0.0, 6 * synthetic::kPixel, 0.0}}, {32, {-4.5 * synthetic::kPixel, 0.0, 0.0}}};
    slipMotions(frames, slips);
    auto matcher = std::make_shared<TruthfulMatcher>(frames);
    const Finalized scan = finalizeScan(frames, matcher);

    const std::set<Pair> joined = joinedAtTheEnd(scan);
    for (const auto& slip : slips)
        EXPECT_EQ(joined.count({slip.first - 1, slip.first}), 1U) << "the slip at frame " << slip.first;
    expectPosesAtTruth(scan, frames);
}

// As above, but each frame carries sensor noise of its own, which swamps
// what slips of three pixels do to the pixels: no right answer is
// plainly better than the live graph, and none has a neighbour that moves
// the rows the same way. Each moves its frames by less than a line could
// and joins all the same; an answer a line off still does not.
TEST(FinalAlignment, SmallCorrectionsTheNoiseHidesJoinWithoutANeighbourAlike)
{
    Sweep sweep;
    cv::GaussianBlur(sweep.texture, sweep.texture, cv::Size(), 3.0);
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    cv::RNG noise(7);
    for (const ScanFrame& frame : frames) {
        cv::Mat pixels = frame.image->getGrayImage().image().mat();
        cv::Mat grain(pixels.size(), CV_16S);
        noise.fill(grain, cv::RNG::NORMAL, 0.0, 40.0);
        cv::Mat sum;
        cv::add(pixels, grain, sum, cv::noArray(), CV_16S);
        sum.convertTo(pixels, CV_8U);
    }
    const std::map<int, pose2> slips = {{8, {3 * synthetic::kPixel, 0.0, 0.0}},
        {26, {0.0, 3 * synthetic::kPixel, 0.0}}, {32, {-3 * synthetic::kPixel, 0.0, 0.0}}};
    slipMotions(frames, slips);
    auto matcher = std::make_shared<TruthfulMatcher>(frames);
    matcher->wrongPairs.insert({19, 20});
    const Finalized scan = finalizeScan(frames, matcher);

    const std::set<Pair> joined = joinedAtTheEnd(scan);
    for (const auto& slip : slips)
        EXPECT_EQ(joined.count({slip.first - 1, slip.first}), 1U) << "the slip at frame " << slip.first;
    EXPECT_EQ(joined.count({19, 20}), 0U);
    // Each slip mended (the circle itself stays open: the noise hides its
    // closure from the pixels).
    ASSERT_EQ(scan.poses.size(), frames.size());
    for (const auto& slip : slips) {
        const auto k = static_cast<std::size_t>(slip.first - 1);
        const pose2 truth = relativePose(frames.at(k - 1).truth, frames.at(k).truth);
        const auto &a = scan.poses.at(k - 1), &b = scan.poses.at(k);
        const pose2 solved = relativePose({a.x, a.y, a.phi}, {b.x, b.y, b.phi});
        EXPECT_LT(std::hypot(solved.x - truth.x, solved.y - truth.y), 0.5 * synthetic::kPixel)
            << "the slip at frame " << slip.first;
    }
}

// The frame fast tracking slipped at shows only a few features, as where a
// scan ends over a title's large letters: it is matched against the frame
// over ink it overlaps all the same, and the slip is mended.
TEST(FinalAlignment, AFrameWithFewFeaturesIsMatchedAgainstOneOverInk)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    constexpr int kSparse = 20;
    auto& features = *frames.at(kSparse - 1).image->getFeatures();
    ASSERT_GT(features.size(), 30U);
    features.resize(10);
    slipMotions(frames, {{kSparse, {0.0, 6 * synthetic::kPixel, 0.0}}});
    auto matcher = std::make_shared<TruthfulMatcher>(frames);
    const Finalized scan = finalizeScan(frames, matcher);

    EXPECT_EQ(joinedAtTheEnd(scan).count({kSparse - 1, kSparse}), 1U);
    expectPosesAtTruth(scan, frames);
}

// Along a single pass, with no row beside it, fast tracking took a line for
// its neighbour at one frame: the frames on either side are joined by that
// wrong motion alone. A bridge across it, whose pixels show the live graph
// clearly off, joins the graph, and the motions give way to it.
TEST(FinalAlignment, AWrongMotionAlongThePathIsBridgedAcross)
{
    Sweep sweep;
    std::vector<cv::Matx23d> shifts;
    shifts.reserve(30);
    for (int i = 0; i < 30; ++i)
        shifts.push_back(synthetic::turned(0.0, 6.0 * i, 0.0));
    const auto frames = sweep.frames(shifts);
    constexpr int kSlipped = 15;
    auto& image = *frames.at(kSlipped - 1).image;
    CovPose motion = image.pose();
    motion.pose.y += 5 * synthetic::kPixel;
    image.setPose(motion, image.getPoseLabel());
    auto matcher = std::make_shared<TruthfulMatcher>(frames);
    const Finalized scan = finalizeScan(frames, matcher);

    bool bridged = false;
    for (auto e = scan.after.begin() + static_cast<std::ptrdiff_t>(scan.before.size()); e != scan.after.end();
         ++e) {
        bridged = bridged
            || (e->from < kSlipped && e->to >= kSlipped && e->to - e->from <= QTBackEnd::kBridgeReach);
    }
    EXPECT_TRUE(bridged);
    const pose2 across = relativePose(frames.at(kSlipped - 2).truth, frames.at(kSlipped).truth);
    ASSERT_EQ(scan.poses.size(), frames.size());
    const auto& a = scan.poses.at(kSlipped - 2);
    const auto& b = scan.poses.at(kSlipped);
    const pose2 solved = relativePose({a.x, a.y, a.phi}, {b.x, b.y, b.phi});
    EXPECT_LT(std::hypot(solved.x - across.x, solved.y - across.y), synthetic::kPixel);
}

// Finds nothing anywhere, as an area matcher over ruled lines finds no
// corners to follow.
class BlindMatcher : public LucasKanadeMatcherAbstract {
public:
    bool match(const std::shared_ptr<Core::CoreTypes::FeatureImage>&,
        const std::shared_ptr<Core::CoreTypes::FeatureImage>&) override
    {
        return false;
    }
    LucasKanadeMatchResult matchImages(const cv::Mat&, const cv::Mat&, const pose2&, const affine2&,
        const std::shared_ptr<const FeatureList>&) override
    {
        return {};
    }
    void reset() override { }
    double minimumOverlap() const override { return 0.15; }
};

// A single pass that leaves a picture for ruled lines: 30 frames 8 pixels
// apart, those from kFirstRuled on over the lines alone, with only a few
// features each; the motions are exact unless a test turns them.
constexpr int kFirstRuled = 21;

std::vector<ScanFrame> ruledPass()
{
    Sweep sweep;
    sweep.bias = {};
    cv::Mat page(400, 600, CV_8UC1, cv::Scalar(230));
    synthetic::page()(cv::Rect(0, 0, 260, 400)).copyTo(page(cv::Rect(0, 0, 260, 400)));
    for (int y = 12; y < page.rows; y += 24)
        cv::line(page, {260, y}, {470, y}, cv::Scalar(60), 3);
    cv::GaussianBlur(page, page, cv::Size(), 1.0);
    sweep.texture = page;
    std::vector<cv::Matx23d> shifts;
    shifts.reserve(30);
    for (int i = 0; i < 30; ++i)
        shifts.push_back(synthetic::turned(0.0, 8.0 * i, 0.0));
    auto frames = sweep.frames(shifts);
    for (std::size_t k = kFirstRuled - 1; k < frames.size(); ++k)
        frames[k].image->getFeatures()->resize(10);
    return frames;
}

void turnMotion(const ScanFrame& frame, double turn)
{
    auto& image = *frame.image;
    CovPose motion = image.pose();
    motion.pose.phi += turn;
    image.setPose(motion, image.getPoseLabel());
}

pose2 solvedPose(const Finalized& scan, int id)
{
    const auto& p = scan.poses.at(static_cast<std::size_t>(id - 1));
    return {p.x, p.y, p.phi};
}

// The motion into the first frame over the lines is the sensor's guess, a
// degree off, and nothing else spans that step. The two next-door frames
// are aligned by their gray levels, and the frames over the lines come out
// turned right.
TEST(FinalAlignment, AStepFromInkOntoRuledLinesIsAlignedByTheFramesGrayLevels)
{
    const auto frames = ruledPass();
    turnMotion(frames.at(kFirstRuled - 1), 0.02);

    const Finalized scan = finalizeScan(frames, [] { return std::make_shared<BlindMatcher>(); });

    EXPECT_EQ(joinedAtTheEnd(scan).count({kFirstRuled - 1, kFirstRuled}), 1U);
    ASSERT_EQ(scan.poses.size(), frames.size());
    const pose2 step = relativePose(solvedPose(scan, kFirstRuled - 1), solvedPose(scan, kFirstRuled));
    const pose2 truth = relativePose(frames.at(kFirstRuled - 2).truth, frames.at(kFirstRuled - 1).truth);
    EXPECT_NEAR(step.phi, truth.phi, 0.002);
    const pose2& last = frames.back().truth;
    EXPECT_NEAR(solvedPose(scan, 30).phi, last.phi, 0.003);
    EXPECT_LT(
        std::hypot(solvedPose(scan, 30).x - last.x, solvedPose(scan, 30).y - last.y), synthetic::kPixel);
}

// Over the lines the fast track turns a little too far at every step, as
// over a title's few large letters: frames a few ids apart are aligned by
// their gray levels and hold the turn that the steps add up.
TEST(FinalAlignment, TurnsAddedUpAlongFramesWithFewFeaturesAreHeldByGrayLevels)
{
    const auto frames = ruledPass();
    for (std::size_t k = kFirstRuled; k < frames.size(); ++k)
        turnMotion(frames[k], 0.002);

    const Finalized scan = finalizeScan(frames, [] { return std::make_shared<BlindMatcher>(); });

    const std::set<Pair> joined = joinedAtTheEnd(scan);
    EXPECT_EQ(joined.count({30 - QTBackEnd::kSparseStride, 30}), 1U);
    ASSERT_EQ(scan.poses.size(), frames.size());
    EXPECT_NEAR(solvedPose(scan, 30).phi - solvedPose(scan, kFirstRuled).phi,
        frames.back().truth.phi - frames.at(kFirstRuled - 1).truth.phi, 0.003);
}

// Two rows over ruled lines alone, without a feature, the second an eighth
// of a frame lower and back along the first. It starts after a jump that
// leaves next to no overlap, which the sensors guessed a little turned:
// nothing but the lines both rows show joins them. Frames of the two rows
// are aligned by their gray levels, and the second row comes out turned
// right and across the lines where it belongs.
TEST(FinalAlignment, RowsOverRuledLinesAloneAreJoinedByTheirGrayLevels)
{
    Sweep sweep;
    sweep.bias = {};
    sweep.pixelNoise = 2.0;
    cv::Mat page(400, 1100, CV_8UC1, cv::Scalar(230));
    for (int y = 12; y < page.rows; y += 24)
        cv::line(page, {0, y}, {page.cols, y}, cv::Scalar(60), 3);
    cv::GaussianBlur(page, page, cv::Size(), 1.0);
    sweep.texture = page;
    constexpr int kRow = 15;
    std::vector<cv::Matx23d> shifts;
    shifts.reserve(2 * kRow);
    for (int i = 0; i < kRow; ++i)
        shifts.push_back(synthetic::turned(0.0, 300.0 + 8.0 * i, 0.0));
    for (int i = 0; i < kRow; ++i)
        shifts.push_back(synthetic::turned(0.0, 562.0 - 40.0 * i, 20.0));
    const auto frames = sweep.frames(shifts);
    for (const auto& frame : frames)
        frame.image->getFeatures()->clear();
    turnMotion(frames.at(kRow), 0.01);

    const Finalized scan = finalizeScan(frames, [] { return std::make_shared<BlindMatcher>(); });

    const std::set<Pair> joined = joinedAtTheEnd(scan);
    EXPECT_TRUE(std::any_of(joined.begin(), joined.end(),
        [](const Pair& pair) { return pair.first <= kRow && pair.second > kRow; }));
    ASSERT_EQ(scan.poses.size(), frames.size());
    for (const int id : {kRow + 1, 2 * kRow}) {
        const pose2 solved = relativePose(solvedPose(scan, 1), solvedPose(scan, id));
        const pose2& truth = frames.at(static_cast<std::size_t>(id - 1)).truth;
        EXPECT_NEAR(solved.phi, truth.phi, 0.002) << id;
        // Across the lines; along them only the sensors place the rows.
        EXPECT_NEAR(solved.y, truth.y, synthetic::kPixel) << id;
    }
}

// The live matching joined two far frames a line off: the graph bends
// around that edge, and the right final edges hold the rows' pieces only
// where they join. Solved without it, the two frames' pixels agree clearly
// better than at its own placement: it is taken back, and the page comes
// out within a pixel or so of the truth (the last alignment matched nothing
// right beside the wrong edge, where that edge linked the rows already);
// with it, over three pixels off.
TEST(FinalAlignment, AWrongLiveEdgeThePixelsContradictIsTakenBack)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    LoopClosingChannel::Closure wrong;
    wrong.firstId = 5;
    wrong.secondId = 25;
    wrong.relativePose.pose = relativePose(frames.at(4).truth, frames.at(24).truth);
    wrong.relativePose.pose.y += TruthfulMatcher::kLineOff;
    wrong.relativePose.covariance = CovMatrix3::diagonal(2.5e-3, 2.5e-3, 1e-6);
    auto matcher = std::make_shared<TruthfulMatcher>(frames);
    const Finalized scan = finalizeScan(frames, matcher, {wrong});

    ASSERT_FALSE(matcher->pairs.empty());
    expectPosesAtTruth(scan, frames, 0.08);
}

// Each match of the last alignment runs on a matcher of its own, so a
// matcher whose answers drift from match to match (as adaptive thresholds
// carried over would make them) answers every attempt as its first: the
// page comes out the same, edge for edge and pose for pose, on one thread
// and on several, and where the truth is.
TEST(FinalAlignment, OneThreadAndSeveralJoinTheRowsAlike)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    const FinalMatcherFactory drifting
        = [&frames] { return std::make_shared<TruthfulMatcher>(frames, 2 * synthetic::kPixel); };
    const Finalized alone = finalizeScan(frames, drifting, {}, 1);
    ASSERT_GT(alone.after.size(), alone.before.size());
    expectPosesAtTruth(alone, frames);
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        expectSameScan(finalizeScan(frames, drifting, {}, threads), alone);
    }
}

// The consensus search of a match draws from its thread's shuffle source:
// every attempt draws afresh, so a page comes out the same on one thread
// and on several, whatever the scan's own thread drew before its end.
TEST(FinalAlignment, AMatchThatDrawsAtRandomAnswersAlikeOnAnyThread)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    const FinalMatcherFactory drawing
        = [&frames] { return std::make_shared<TruthfulMatcher>(frames, 0.0, 0.01 * synthetic::kPixel); };
    const Finalized alone = finalizeScan(frames, drawing, {}, 1);
    ASSERT_GT(alone.after.size(), alone.before.size());
    const struct {
        int threads;
        int drawsBefore;
    } cases[] = {{1, 1}, {1, 5}, {2, 0}, {3, 1}, {8, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.drawsBefore << " draws before");
        expectSameScan(finalizeScan(frames, drawing, {}, c.threads, c.drawsBefore), alone);
    }
}

TEST(FinalAlignment, WithoutAMatcherTheEndAddsNoEdge)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    const Finalized scan = finalizeScan(frames, FinalMatcherFactory());
    EXPECT_EQ(scan.after.size(), scan.before.size());
}

} // namespace
