#include "QualityTrackFixture.h"

#include "testsupport/TempDir.h"

#include <foundation/util/DefaultShuffle.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace qualitytrack_test;

namespace {

double distance(const pose2& a, const pose2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The largest position error of a pose batch against the frames' truth.
double worstError(const rendering::Command& batch, const std::vector<ScanFrame>& frames)
{
    double worst = 0.0;
    for (const auto& update : *batch.poseUpdates) {
        const auto& frame = frames.at(update.id - 1);
        worst = std::max(worst, distance({update.x, update.y, update.phi}, frame.truth));
    }
    return worst;
}

// Where dead reckoning on the measured motions puts the last frame.
pose2 deadReckoning(const std::vector<ScanFrame>& frames)
{
    pose2 pose;
    for (std::size_t i = 1; i < frames.size(); ++i)
        pose = compose(pose, frames[i].image->pose().pose);
    return pose;
}

class QTBackEndTest : public testing::Test {
protected:
    SteppedQualityTrack track;
    Sweep sweep;
};

// One scan's graph, its frames queued all at once (one pass finds them all
// waiting) or each handled before the next arrives.
struct Registered {
    std::vector<std::pair<int, int>> edges;
    std::vector<rendering::Command::PoseUpdate> poses;
};

Registered registerScan(const std::vector<ScanFrame>& frames, bool oneRequestPerPass, bool burst)
{
    Utilities::seedDefaultGenerator();
    SteppedQualityTrack track;
    track.backEnd->setOneRequestPerPass(oneRequestPerPass);
    for (const auto& frame : frames) {
        track.frontEnd.insert(*frame.image, false);
        if (!burst)
            track.settle();
    }
    track.settle();
    auto finalize = std::make_shared<QTFinalizeRequest>();
    track.requests.push(finalize);
    track.settle();
    Registered out;
    for (const auto& e : track.backEnd->edgeLog())
        out.edges.emplace_back(e.from, e.to);
    if (const rendering::Command* batch = track.lastPoseBatch())
        out.poses = *batch->poseUpdates;
    return out;
}

// Frames queued all at once make the graph they make one by one, bit for
// bit: the same page, not a nearly equal one. With one request per pass
// always; by default while they wait no more than the catch-up backlog.
TEST(QTBackEndPacing, FramesMakeTheSameGraphHoweverTheyArrive)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    for (const bool oneRequestPerPass : {true, false}) {
        SCOPED_TRACE(oneRequestPerPass ? "one request per pass" : "by default");
        const Registered burst = registerScan(frames, oneRequestPerPass, true);
        const Registered oneByOne = registerScan(frames, oneRequestPerPass, false);
        ASSERT_FALSE(burst.edges.empty());
        EXPECT_EQ(burst.edges, oneByOne.edges);
        ASSERT_EQ(burst.poses.size(), frames.size());
        ASSERT_EQ(oneByOne.poses.size(), frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(burst.poses[i].id, oneByOne.poses[i].id);
            EXPECT_EQ(burst.poses[i].x, oneByOne.poses[i].x) << "frame " << i;
            EXPECT_EQ(burst.poses[i].y, oneByOne.poses[i].y) << "frame " << i;
            EXPECT_EQ(burst.poses[i].phi, oneByOne.poses[i].phi) << "frame " << i;
        }
    }
}

TEST(QTBackEndPacing, ABacklogBeyondTheCatchUpLimitIsTakenAtOnce)
{
    // A pass that takes many waiting frames looks for loops only from the
    // newest of them: catching up makes another graph.
    Sweep sweep;
    const auto many = sweep.frames(Sweep::circle(static_cast<int>(QTBackEnd::kCatchUpBacklog) + 40, 50.0));
    EXPECT_NE(registerScan(many, false, true).edges, registerScan(many, false, false).edges);
}

TEST_F(QTBackEndTest, ALoopOfFramesIsClosedAndTheDriftPulledBack)
{
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    // The measured motions alone end far from the truth.
    ASSERT_GT(distance(deadReckoning(frames), frames.back().truth), 0.2);

    for (const auto& frame : frames) {
        track.frontEnd.insert(*frame.image, false);
        track.settle();
    }
    // The front end's finalize would wait for this very thread.
    auto finalize = std::make_shared<QTFinalizeRequest>();
    track.requests.push(finalize);
    track.settle();
    EXPECT_TRUE(finalize->handled);

    const auto& log = track.backEnd->edgeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(std::all_of(
        log.begin(), log.end(), [](const EdgeLogEntry& e) { return e.kind == 1 && e.from < e.to; }));
    // The last frames came back over the first ones.
    EXPECT_TRUE(
        std::any_of(log.begin(), log.end(), [](const EdgeLogEntry& e) { return e.from <= 6 && e.to >= 34; }));

    const rendering::Command* batch = track.lastPoseBatch();
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->poseUpdates->size(), frames.size());
    EXPECT_LT(worstError(*batch, frames), 0.05);

    // The front end saw the registrations.
    EXPECT_TRUE(track.frontEnd.hasBriefSectors());
    EXPECT_GT(track.frontEnd.lastRegisteredId(), 30);
}

TEST_F(QTBackEndTest, RollbackRemovesTheNewestFramesAndDropsTheirLateLoops)
{
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    for (int i = 0; i < 20; ++i)
        track.frontEnd.insert(*frames[i].image, false);
    track.settle();

    EXPECT_EQ(track.frontEnd.rollback(5), 5u);
    track.settle();
    EXPECT_EQ(track.poseGraph->lastNodeId(), 15u);
    // The published trajectory ends at the new newest frame.
    ASSERT_NE(track.lastPoseBatch(), nullptr);
    EXPECT_EQ(track.lastPoseBatch()->poseUpdates->back().id, 15u);
    for (const auto& update : *track.lastPoseBatch()->poseUpdates)
        EXPECT_LE(update.id, 15u) << "a removed frame was published";
    // Area matching on the removed frames is called off.
    ASSERT_FALSE(track.loopClosing->cancels.empty());
    EXPECT_EQ(track.loopClosing->cancels.back(), std::make_pair(16, 16));
    // Their travelled distances went with them: the window of recent frames
    // now reaches back from frame 15.
    EXPECT_EQ(track.backEnd->exclusionBoundary(20, 1e9), 5);

    // A loop found on a frame that no longer exists is ignored; one on a
    // frame still there becomes an edge and is published.
    LoopClosingChannel::Closure stale;
    stale.firstId = 2;
    stale.secondId = 18;
    LoopClosingChannel::Closure kept;
    kept.firstId = 2;
    kept.secondId = 14;
    kept.relativePose
        = CovPose(relativePose(frames[1].truth, frames[13].truth), CovMatrix3::diagonal(1e-4, 1e-4, 1e-4));
    track.loopClosing->closures = {stale, kept};
    const std::size_t commandsBefore = track.blender->commands.size();
    const std::size_t edgesBefore = track.backEnd->edgeLog().size();
    track.settle();
    ASSERT_EQ(track.backEnd->edgeLog().size(), edgesBefore + 1);
    EXPECT_EQ(track.backEnd->edgeLog().back().from, 2);
    EXPECT_EQ(track.backEnd->edgeLog().back().to, 14);
    EXPECT_EQ(track.backEnd->edgeLog().back().kind, 3);
    EXPECT_GT(track.blender->commands.size(), commandsBefore);
}

TEST_F(QTBackEndTest, RollingBackEveryFrameLetsTheNextOneStartTheGraph)
{
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    for (int i = 0; i < 3; ++i)
        track.frontEnd.insert(*frames[i].image, false);
    track.settle();
    EXPECT_EQ(track.frontEnd.rollback(10), 10u);
    track.settle();
    EXPECT_EQ(track.poseGraph->lastNodeId(), 0xFFFFFFFFu);

    for (int i = 3; i < 6; ++i)
        track.frontEnd.insert(*frames[i].image, false);
    track.requests.push(std::make_shared<QTFinalizeRequest>());
    track.settle();
    EXPECT_TRUE(track.poseGraph->hasNode(4));
    EXPECT_EQ(track.poseGraph->lastNodeId(), 6u);
    ASSERT_NE(track.lastPoseBatch(), nullptr);
    EXPECT_EQ(track.lastPoseBatch()->poseUpdates->size(), 3u);
}

TEST_F(QTBackEndTest, ExclusionBoundaryStopsAtTheDistanceOrTheFrameCount)
{
    // Tiny motions: the count decides; the 11th frame back that has a
    // distance is the boundary, frames without one are skipped.
    auto shifts = Sweep::circle(40, 0.01);
    const auto frames = sweep.frames(shifts);
    for (int i = 0; i < 30; ++i)
        if (i != 24)
            track.frontEnd.insert(*frames[i].image, false);
    track.settle();
    EXPECT_EQ(track.backEnd->exclusionBoundary(30, 1.0), 19);
    EXPECT_EQ(track.backEnd->exclusionBoundary(-3, 1.0), 0);
    EXPECT_EQ(track.backEnd->exclusionBoundary(5, 1.0), 0);

    // Large motions: the distance decides.
    SteppedQualityTrack moving;
    const auto far = sweep.frames(Sweep::circle(40, 50.0));
    for (int i = 0; i < 30; ++i)
        moving.frontEnd.insert(*far[i].image, false);
    moving.settle();
    const double step = std::hypot(far[10].image->pose().pose.x, far[10].image->pose().pose.y);
    EXPECT_EQ(moving.backEnd->exclusionBoundary(30, 2.5 * step), 28);
}

TEST_F(QTBackEndTest, ResetDropsWhatWasQueuedBehindItButAnswersAFinalize)
{
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    for (int i = 0; i < 5; ++i)
        track.frontEnd.insert(*frames[i].image, false);
    track.settle();

    track.frontEnd.reset();
    track.frontEnd.insert(*frames[10].image, false);
    auto finalize = std::make_shared<QTFinalizeRequest>();
    track.requests.push(finalize);
    track.backEnd->runPass();

    EXPECT_TRUE(finalize->handled);
    EXPECT_TRUE(track.requests.empty());
    EXPECT_FALSE(track.poseGraph->hasGraph());
    EXPECT_EQ(track.loopClosing->cancels.back(),
        std::make_pair(LoopClosingChannel::kEverythingFirst, LoopClosingChannel::kEverythingLast));

    // The next scan starts with its first frame, even a hotspot one.
    track.frontEnd.insert(*frames[20].image, true);
    track.settle();
    ASSERT_TRUE(track.poseGraph->hasGraph());
    EXPECT_EQ(track.poseGraph->lastNodeId(), 21u);
}

TEST_F(QTBackEndTest, HotspotFramesAreMatchedNewestFirstAndOnlyOnce)
{
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    for (int i = 0; i < 12; ++i) {
        track.frontEnd.insert(*frames[i].image, false);
        track.settle();
    }
    track.takeResults();

    // After a lift-off the scanner comes down over frame 3's place. Its
    // fast-tracking motion means nothing.
    Sweep lifted = sweep;
    auto again = lifted.frames({synthetic::turned(0.0, 40, 30), Sweep::circle(40, 50.0)[3]}, 100);
    for (auto& f : again)
        f.image->setPose(CovPose(pose2{3.0, 3.0, 0.0}, CovMatrix3()), 1);
    track.frontEnd.insert(*again[0].image, true);
    track.frontEnd.insert(*again[0].image, true);
    track.frontEnd.insert(*again[1].image, true);
    track.settle();

    auto results = track.takeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].imageId, 101);
    EXPECT_EQ(results[0].sequence, 1);
    EXPECT_TRUE(results[0].registered);
    ASSERT_TRUE(track.poseGraph->hasNode(101));
    EXPECT_FALSE(track.poseGraph->hasNode(100));
    // Placed where frame 3's view is, not where the motion said.
    const rendering::Command* batch = track.lastPoseBatch();
    ASSERT_NE(batch, nullptr);
    const auto& newest = batch->poseUpdates->back();
    EXPECT_EQ(newest.id, 101u);
    EXPECT_LT(distance({newest.x, newest.y, newest.phi}, frames[3].truth), 0.2);
    // The candidates were shown, then the mark cleared.
    const auto highlight = std::find_if(track.blender->commands.rbegin(), track.blender->commands.rend(),
        [](const rendering::Command& c) { return c.kind == rendering::Command::EType_Highlight; });
    ASSERT_NE(highlight, track.blender->commands.rend());
    EXPECT_TRUE(highlight->highlightIds->empty());

    // A sequence already connected is answered without matching.
    auto stale = std::make_shared<QTInsertRequest>(GraphOptimization::GraphImage(), CovPose(), 1, 1);
    track.requests.push(stale);
    track.settle();
    results = track.takeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].registered);
    EXPECT_EQ(results[0].sequence, 1);
}

TEST_F(QTBackEndTest, DumpWritesTheEdgeLogBesideTheGraphFiles)
{
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));

    track.frontEnd.insert(*frames[0].image, false);
    track.frontEnd.dumpGraph(folder);
    track.settle();
    QFile empty(folder + "/graphQTPoses.txt");
    ASSERT_TRUE(empty.exists());
    EXPECT_EQ(empty.size(), 0);
    EXPECT_TRUE(QFileInfo::exists(folder + "/graphNodes.txt"));

    for (int i = 1; i < 20; ++i)
        track.frontEnd.insert(*frames[i].image, false);
    track.settle();
    LoopClosingChannel::Closure closure;
    closure.firstId = 1;
    closure.secondId = 12;
    closure.relativePose = CovPose(pose2{0.5, -0.25, 0.125}, CovMatrix3::diagonal(1e-4, 2e-4, 3e-4));
    track.loopClosing->closures = {closure};
    track.frontEnd.dumpGraph(folder);
    track.settle();

    QFile file(folder + "/graphQTPoses.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(std::size_t(lines.size()), track.backEnd->edgeLog().size());
    const QStringList closed = lines.filter(QRegularExpression("^1 12 "));
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0].toStdString(),
        "1 12 5.000000000000e-01 -2.500000000000e-01 1.250000000000e-01 1.000000000000e-04 "
        "0.000000000000e+00 2.000000000000e-04 0.000000000000e+00 0.000000000000e+00 3.000000000000e-04 3");
}

TEST_F(QTBackEndTest, TagFilterKeepsOtherFramesOutOfTheSearch)
{
    track.backEnd = track.makeBackEnd(true, 7);
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    for (int i = 0; i < 3; ++i)
        track.frontEnd.insert(*frames[i].image, false);
    track.settle();
    // Every frame is a node, but none has a distance or a strategy entry.
    EXPECT_EQ(track.poseGraph->lastNodeId(), 3u);
    EXPECT_TRUE(track.backEnd->strategy().briefSectors().empty());
    EXPECT_EQ(track.backEnd->exclusionBoundary(3, 1e-9), 0);
    EXPECT_EQ(track.backEnd->createBriefEdges(track.poseGraph->getImage(3)), 0);

    // A frame of the filtered tag that is not in the graph is a hotspot frame;
    // with no hotspot to try, the empty candidate set is still shown.
    const std::size_t commands = track.blender->commands.size();
    auto stranger = std::make_shared<GraphOptimization::GraphImage>(77, frames[5].image->getGrayImage(),
        synthetic::pixelToFrame(), 0, 7, 0.0, 0.0, frames[5].image->getFeatures());
    EXPECT_EQ(track.backEnd->createBriefEdges(stranger), -1);
    ASSERT_EQ(track.blender->commands.size(), commands + 1);
    EXPECT_EQ(track.blender->commands.back().kind, rendering::Command::EType_Highlight);
    EXPECT_TRUE(track.blender->commands.back().highlightIds->empty());
}

} // namespace
