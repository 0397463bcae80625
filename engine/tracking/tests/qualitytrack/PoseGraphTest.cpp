/*
 * Drives a pose graph from outside and judges it by what it publishes. A recording blender keeps
 * the commands the graph sends, and a recording optimiser keeps the solver calls and counts the
 * nodes and factors that come and go. Most cases chain frames along a known path, often with a
 * small error in every turn, then add or take back loop edges, solve and compare the published
 * poses with the truth or with an earlier publication. Others cover roll-back, candidate search,
 * covariances, the dump files, image packing and misuse.
 */
#include "tracking/qualitytrack/PoseGraph.h"

#include "GraphImages.h"
#include "RecordingBlender.h"
#include "foundation/exceptions/CoreExceptions.h"
#include "testsupport/TempDir.h"
#include "tracking/qualitytrack/OverlapEstimator.h"

#include <posegraph/RecordingSlam.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <testsupport/QtMessages.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <set>

using namespace Core::Registration::QualityTrack::GraphOptimization;
using qualitytrack_test::graphImage;
using qualitytrack_test::RecordingBlender;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Pose of frame b in frame a's coordinates.
pose2 relative(const pose2& a, const pose2& b)
{
    // The shift between the frames is turned back by a's heading. For a = (1, 1, pi/2) and b = (1,
    // 3, pi) the shift (0, 2) becomes (2, 0) with a turn of pi/2. The angle is a plain difference
    // and may lie outside -pi to pi, so comparisons of headings go through wrapped.
    const double c = std::cos(a.phi);
    const double s = std::sin(a.phi);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return {c * dx + s * dy, -s * dx + c * dy, b.phi - a.phi};
}

double wrapped(double angle)
{
    // Subtracts the nearest whole number of turns, so 6.2 becomes about -0.083. Without it two
    // equal headings could differ by a full turn.
    return std::remainder(angle, 2.0 * kPi);
}

// Uses one variance for x, y and the turn. Smaller means stiffer: loop edges given 1e-6 outweigh
// chain steps left at 1e-4.
CovPose motion(const pose2& p, double variance = 1e-4)
{
    return CovPose(p, CovMatrix3::diagonal(variance, variance, variance));
}

// Holds the two recorders that every case reads. Each test gets a fresh fixture, so the list of
// commands starts empty.
class PoseGraphTest : public testing::Test {
protected:
    std::shared_ptr<RecordingBlender> blender = std::make_shared<RecordingBlender>();
    // Not owned: the graph gets the optimiser itself and this only looks into it. It is null until
    // the factory in makeGraph has run and must not be used once the graph is gone.
    isam::RecordingSlam* slam = nullptr;

    // Makes a graph for frames of 1 x 1 with no filter on tags. A smaller framesPerBatch makes the
    // regular batch steps come sooner; with the default of 50 the short chains below do not reach
    // the second one.
    std::unique_ptr<PoseGraph> makeGraph(int framesPerBatch = 50)
    {
        return std::make_unique<PoseGraph>(blender,
            std::make_shared<Utilities::OverlapEstimator>(-1, 1.0, 1.0), framesPerBatch, false, 0, 0.001,
            [this] {
                auto recording = std::make_unique<isam::RecordingSlam>();
                // The raw pointer has to be taken before the return hands over ownership.
                slam = recording.get();
                return recording;
            });
    }

    // Refers into the batch held by the newest recorded command, so it must not be used after the
    // commands are cleared. Cases that compare two publications take a copy of the first.
    const rendering::Command::PoseUpdates& lastUpdates() const
    {
        EXPECT_FALSE(blender->commands.empty());
        return *blender->commands.back().poseUpdates;
    }

    // Truth: frames along a circle, each with its own reference point; the
    // first frame sits where the graph fixes it (its offset, heading 0).
    static std::vector<pose2> circle(int frames)
    {
        std::vector<pose2> truth;
        const pose2 first{0.02, -0.01, 0.0};
        for (int i = 0; i < frames; ++i) {
            // The circle has radius 1 and the heading follows its tangent. Frame 3 of 12 has a =
            // pi/2 and sits at (1.02, 0.99). The last frame stops one step short of the first,
            // which is what lets a loop edge join them.
            const double a = 2.0 * kPi * i / frames;
            truth.push_back({first.x + std::sin(a), first.y + 1.0 - std::cos(a), a});
        }
        return truth;
    }
    // Frame 0 gets (0.02, -0.01), the same numbers as the start of circle; the two must be changed
    // together. The cycles of 5 and 3 make neighbouring frames differ, so an offset taken from the
    // wrong frame shows in the poses.
    static double offsetX(int i) { return 0.02 + 0.003 * (i % 5); }
    static double offsetY(int i) { return -0.01 + 0.002 * (i % 3); }

    // The frames of `truth` chained by fast tracking that overestimates
    // every turn a little.
    std::unique_ptr<PoseGraph> driftedAlong(const std::vector<pose2>& truth)
    {
        auto graph = makeGraph();
        graph->initialize(graphImage(0, offsetX(0), offsetY(0)));
        for (std::size_t i = 1; i < truth.size(); ++i) {
            pose2 measured = relative(truth[i - 1], truth[i]);
            // The error adds up along the chain: 39 steps turn the last of 40 frames by 0.39 rad
            // too much.
            measured.phi += 0.01;
            const int id = static_cast<int>(i);
            // With 1 as the third argument the motion counts from the newest frame. With 3, as
            // used further down, it counts from the frame named by the fourth.
            graph->insertNode(graphImage(id, offsetX(id), offsetY(id)), motion(measured), 1, 0);
        }
        return graph;
    }
};

} // namespace

TEST_F(PoseGraphTest, TrajectoryWithReferencePointsComesBackExactly)
{
    const std::vector<pose2> truth = circle(12);
    auto graph = makeGraph();
    graph->initialize(graphImage(0, offsetX(0), offsetY(0)));
    testing::internal::CaptureStdout();
    // Publishing solves first if the graph has changed, which the text printed by that solve
    // proves.
    graph->sendPoseUpdates();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Updating iSAM"), std::string::npos);
    ASSERT_EQ(lastUpdates().size(), 1u);
    EXPECT_DOUBLE_EQ(lastUpdates()[0].x, offsetX(0));
    EXPECT_DOUBLE_EQ(lastUpdates()[0].y, offsetY(0));
    EXPECT_DOUBLE_EQ(lastUpdates()[0].phi, 0.0);

    // The motions run between reference points, and the published poses are expected to be those
    // points again, without the offsets added a second time.
    for (int i = 1; i < 12; ++i)
        graph->insertNode(
            graphImage(i, offsetX(i), offsetY(i), 7), motion(relative(truth[i - 1], truth[i])), 1, 0);
    // Every frame, the fixed first one too, as at the end of a scan.
    graph->sendPoseUpdates(true);

    const auto& updates = lastUpdates();
    ASSERT_EQ(updates.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Ids start at 0 without gaps and a full publication ascends, so the position in the batch
        // is the frame id.
        EXPECT_EQ(updates[i].id, static_cast<std::uint64_t>(i));
        EXPECT_NEAR(updates[i].x, truth[i].x, 1e-9);
        EXPECT_NEAR(updates[i].y, truth[i].y, 1e-9);
        EXPECT_NEAR(wrapped(updates[i].phi - truth[i].phi), 0.0, 1e-9);
    }
    const rendering::Command& command = blender->commands.back();
    EXPECT_EQ(command.kind, rendering::Command::EType_UpdatePoses);
    // The command carries the id and tag of the first frame, not those of the newest, which was
    // inserted with tag 7.
    EXPECT_EQ(command.id, 0);
    EXPECT_EQ(command.tag, 0);
}

TEST_F(PoseGraphTest, LoopClosurePullsTheDriftBack)
{
    const int n = 40;
    const std::vector<pose2> truth = circle(n);
    auto graph = driftedAlong(truth);
    // Indexes the batch by frame id. That holds only for a full publication, which is why both
    // calls below pass true.
    auto error = [&](const rendering::Command::PoseUpdates& updates, int i) {
        return std::hypot(updates[i].x - truth[i].x, updates[i].y - truth[i].y);
    };
    graph->sendPoseUpdates(true);
    const rendering::Command::PoseUpdates drifted = lastUpdates();
    // The drift must be large to begin with, or the limits after the closure would prove nothing.
    ASSERT_GT(error(drifted, n - 1), 0.2);

    // The last frame matched against the first, at a point inside it.
    const Eigen::Vector2d point(0.1, 0.05);
    graph->insertEdge(
        0, n - 1, CovPose(relative(truth[0], truth[n - 1]), CovMatrix3::diagonal(1e-6, 1e-6, 1e-6)), point);
    // Forces a batch step right away; with 40 frames the regular interval of 50 is not reached.
    graph->optimizeNow();
    graph->sendPoseUpdates(true);
    const auto& closed = lastUpdates();
    ASSERT_EQ(closed.size(), static_cast<std::size_t>(n));
    double worstDrifted = 0.0;
    double worstClosed = 0.0;
    for (int i = 0; i < n; ++i) {
        worstDrifted = std::max(worstDrifted, error(drifted, i));
        worstClosed = std::max(worstClosed, error(closed, i));
    }
    EXPECT_LT(error(closed, n - 1), 0.01);
    // Checks that the correction is spread round the whole loop. A closure that moved just the
    // last frame would pass the check before this one and fail here.
    EXPECT_LT(worstClosed, 0.25 * worstDrifted);
    EXPECT_NEAR(wrapped(closed[n - 1].phi - truth[n - 1].phi), 0.0, 0.01);
}

TEST_F(PoseGraphTest, AConstraintsResidualIsWhereTheEstimatePutsItsPointAndTakingItBackUndoesIt)
{
    const int n = 40;
    const std::vector<pose2> truth = circle(n);
    auto graph = driftedAlong(truth);
    graph->sendPoseUpdates(true);
    const rendering::Command::PoseUpdates drifted = lastUpdates();
    // Carries a point from a frame's coordinates to the page: turn by phi, then shift.
    const auto at = [](double x, double y, double phi, const Eigen::Vector2d& p) {
        return Eigen::Vector2d(x + std::cos(phi) * p.x() - std::sin(phi) * p.y(),
            y + std::sin(phi) * p.x() + std::cos(phi) * p.y());
    };

    // The first frame sits unturned at its place: its frame's axes are the page's.
    const Eigen::Vector2d point(0.1, 0.05);
    const CovPose closure(relative(truth[0], truth[n - 1]), CovMatrix3::diagonal(1e-6, 1e-6, 1e-6));
    // The residual is asked for before the edge is in the graph, so a loop closure can be judged
    // without changing anything. The first two components are how far the estimate puts the point
    // from where the measurement puts it, in the axes of the first frame; the third is the
    // difference in heading.
    const Eigen::Vector3d before = graph->edgeResidual(0, n - 1, closure, point);
    const pose2& last = truth[n - 1];
    const Eigen::Vector2d expected = at(drifted[n - 1].x, drifted[n - 1].y, drifted[n - 1].phi, point)
        - at(last.x, last.y, last.phi, point);
    EXPECT_NEAR(before.x(), expected.x(), 1e-9);
    EXPECT_NEAR(before.y(), expected.y(), 1e-9);
    EXPECT_NEAR(before.z(), wrapped(drifted[n - 1].phi - last.phi), 1e-9);
    ASSERT_GT(before.head<2>().norm(), 0.2);

    // The returned anchor, together with the later frame's id, is the handle for taking the edge
    // back.
    const auto* anchor = graph->insertEdge(0, n - 1, closure, point);
    ASSERT_NE(anchor, nullptr);
    graph->optimizeNow();
    EXPECT_LT(graph->edgeResidual(0, n - 1, closure, point).head<2>().norm(), 0.01);

    // Only the constraint's own frame and anchor take it back, once.
    EXPECT_FALSE(graph->removeEdge(n - 2, anchor));
    EXPECT_TRUE(graph->removeEdge(n - 1, anchor));
    EXPECT_FALSE(graph->removeEdge(n - 1, anchor));
    // Taking the edge back changes the graph but not yet the estimate; the solve brings the chain
    // back to where it was.
    graph->optimizeNow();
    graph->sendPoseUpdates(true);
    const auto& undone = lastUpdates();
    ASSERT_EQ(undone.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(undone[i].x, drifted[i].x, 1e-6);
        EXPECT_NEAR(undone[i].y, drifted[i].y, 1e-6);
        EXPECT_NEAR(wrapped(undone[i].phi - drifted[i].phi), 0.0, 1e-6);
    }
    // The frames run from 0 to n - 1, so n is the first id that does not exist.
    EXPECT_THROW(graph->edgeResidual(0, n, closure, point), Utilities::Exceptions::InputArgumentException);
}

TEST_F(PoseGraphTest, AConstraintIsListedAsItWasTakenAndCanSitOutASolve)
{
    const int n = 40;
    const std::vector<pose2> truth = circle(n);
    auto graph = driftedAlong(truth);
    graph->sendPoseUpdates(true);
    const rendering::Command::PoseUpdates drifted = lastUpdates();

    const Eigen::Vector2d point(0.1, 0.05);
    const CovPose closure(relative(truth[0], truth[n - 1]), CovMatrix3::diagonal(1e-6, 1e-6, 1e-6));
    const auto* anchor = graph->insertEdge(0, n - 1, closure, point);
    ASSERT_NE(anchor, nullptr);
    std::vector<PoseGraph::LoopEdge> edges;
    graph->loopEdges(edges);
    // The 39 edges between neighbours are not listed, just the loop edge.
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].a, 0u);
    EXPECT_EQ(edges[0].b, static_cast<unsigned>(n - 1));
    EXPECT_EQ(edges[0].anchor, anchor);
    // The edge hangs on an anchor at the given point, yet it has to come back as the plain
    // relative pose that was passed in, up to rounding.
    EXPECT_NEAR(edges[0].relative.x, closure.pose.x, 1e-12);
    EXPECT_NEAR(edges[0].relative.y, closure.pose.y, 1e-12);
    EXPECT_NEAR(wrapped(edges[0].relative.phi - closure.pose.phi), 0.0, 1e-12);
    EXPECT_NEAR((edges[0].point - point).norm(), 0.0, 1e-12);

    // Out of the solve, the graph is as fast tracking left it; back in, closed.
    EXPECT_FALSE(graph->setEdgeActive(n - 2, anchor, false));
    // An inactive edge stays in the graph with its anchor, so the same handle can switch it on
    // again below.
    ASSERT_TRUE(graph->setEdgeActive(n - 1, anchor, false));
    graph->optimizeNow();
    graph->sendPoseUpdates(true);
    ASSERT_EQ(lastUpdates().size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lastUpdates()[i].x, drifted[i].x, 1e-6);
        EXPECT_NEAR(lastUpdates()[i].y, drifted[i].y, 1e-6);
    }
    ASSERT_TRUE(graph->setEdgeActive(n - 1, anchor, true));
    graph->optimizeNow();
    EXPECT_LT(graph->edgeResidual(0, n - 1, closure, point).head<2>().norm(), 0.01);

    // Taken back, it is no longer listed.
    ASSERT_TRUE(graph->removeEdge(n - 1, anchor));
    // The list still holds the entry from the first call; finding it empty shows that loopEdges
    // replaces what it is given.
    graph->loopEdges(edges);
    EXPECT_TRUE(edges.empty());
}

TEST_F(PoseGraphTest, LoopEdgesTakenBackGiveTheirRoomToTheNext)
{
    auto graph = makeGraph();
    graph->initialize(graphImage(0));
    for (int id = 1; id < 6; ++id)
        graph->insertNode(graphImage(id), motion({0.2, 0.0, 0.0}), 1, 0);
    // Edges put in and taken back one after another (as a rejected loop
    // closure does): were the anchors and factors not given back, each
    // edge would take new room, and its anchor a new address.
    std::set<const void*> anchors;
    for (int round = 0; round < 300; ++round) {
        const auto* anchor
            = graph->insertEdge(1, 5, motion({0.8, 0.0, 0.0}, 1e-6), Eigen::Vector2d(0.1, 0.0));
        ASSERT_NE(anchor, nullptr);
        anchors.insert(anchor);
        ASSERT_TRUE(graph->removeEdge(5, anchor));
    }
    // Live objects cannot share an address, so 300 anchors that were kept would give 300
    // addresses. The limit is 3 rather than 1 because an allocator may alternate between a few
    // freed blocks.
    EXPECT_LE(anchors.size(), 3u);
    // The graph stays whole: its chain as fast tracking put it.
    graph->sendPoseUpdates(true);
    ASSERT_EQ(lastUpdates().size(), 6u);
    EXPECT_NEAR(lastUpdates()[5].x - lastUpdates()[0].x, 1.0, 1e-6);
}

TEST_F(PoseGraphTest, UpdatesAscendByIdWhenFramesArriveOutOfOrder)
{
    auto graph = makeGraph();
    // The graph may start at any id; the first frame inserted is the fixed one.
    graph->initialize(graphImage(1, 0.0, 0.0, 4));
    graph->insertNode(graphImage(5), motion({1.0, 0.0, 0.0}), 1, 0);
    // Frame 3 was placed by a match against frame 1, not against the newest.
    graph->insertNode(graphImage(3), motion({0.0, 2.0, kPi / 2}), 3, 1);
    graph->sendPoseUpdates();

    const auto& updates = lastUpdates();
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0].id, 1u);
    EXPECT_EQ(updates[1].id, 3u);
    EXPECT_EQ(updates[2].id, 5u);
    EXPECT_NEAR(updates[1].x, 0.0, 1e-9);
    // Measured from frame 1 at the origin, frame 3 lands at (0, 2). Measured from the newest frame
    // 5 it would have been (1, 2).
    EXPECT_NEAR(updates[1].y, 2.0, 1e-9);
    EXPECT_NEAR(updates[1].phi, kPi / 2, 1e-9);
    EXPECT_EQ(blender->commands.back().id, 1);
    EXPECT_EQ(blender->commands.back().tag, 4);
    // The last node is the one with the highest id, not the one inserted last, which was 3.
    EXPECT_EQ(graph->lastNodeId(), 5u);
}

TEST_F(PoseGraphTest, EmptyGraphSendsAnEmptyBatch)
{
    auto graph = makeGraph();
    EXPECT_FALSE(graph->hasGraph());
    // All bits set stands for no frame at all.
    EXPECT_EQ(graph->lastNodeId(), 0xFFFFFFFFu);
    EXPECT_EQ(graph->getImage(0), nullptr);
    graph->sendPoseUpdates();
    ASSERT_EQ(blender->commands.size(), 1u);
    // An empty graph still sends a command, with id -1 in place of a first frame and a batch that
    // is present but empty.
    EXPECT_EQ(blender->commands[0].id, -1);
    EXPECT_TRUE(blender->commands[0].poseUpdates->empty());

    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string()) + "/dump";
    // Without a graph the dump must not even create the folder.
    graph->dumpGraph(folder);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(PoseGraphTest, BatchStepEveryNthInsertedFrameIncrementalOtherwise)
{
    auto graph = makeGraph(5);
    graph->initialize(graphImage(0));
    std::vector<bool> forced;
    // The solver reports its steps on standard output; capturing them keeps the test log readable.
    testing::internal::CaptureStdout();
    graph->optimize(false);
    for (int i = 1; i <= 12; ++i) {
        graph->insertNode(graphImage(i), motion({0.1, 0.0, 0.01}), 1, 0);
        graph->optimize(false);
    }
    testing::internal::GetCapturedStdout();
    for (const auto& call : slam->updates())
        forced.push_back(call.properties.modBatch == 1);
    // The optimiser's own schedule is never left where it could batch by itself.
    for (const auto& call : slam->updates())
        EXPECT_TRUE(
            call.properties.modBatch == 1 || call.properties.modBatch == PoseGraph::kSlamBatchInterval);
    // There are 13 solves, one after the first frame and one after each of the 12 inserted. With
    // an interval of 5 the batch steps fall on solves 0, 5 and 10.
    const std::vector<bool> expected{
        true, false, false, false, false, true, false, false, false, false, true, false, false};
    EXPECT_EQ(forced, expected);
    // The setting that forces a batch step holds for one call and is put back afterwards.
    EXPECT_EQ(slam->properties().modBatch, PoseGraph::kSlamBatchInterval);
    EXPECT_EQ(slam->properties().maxIterations, 20);
    EXPECT_TRUE(slam->properties().quiet);
}

TEST_F(PoseGraphTest, OlderFramesGrayImagesArePackedAndReadTheSame)
{
    constexpr int kNewest = int(PoseGraph::kNewestUnpacked);
    // Ids in the order inserted; -N takes the newest N frames back. A frame
    // is packed once a frame kNewest ids later is in, whether or not the
    // ids between (or the id exactly that many later) ever come.
    struct Case {
        const char* name;
        std::vector<int> steps;
        std::vector<int> packed;
    };
    std::vector<int> contiguous;
    std::vector<int> gaps;
    // The newest id is kNewest + 4, so ids up to 4 are at least kNewest behind it and are packed.
    for (int id = 0; id < kNewest + 5; ++id)
        contiguous.push_back(id);
    // The ids left out are those exactly kNewest after frames 1, 2 and 6. Packing that waited for
    // exactly those ids would leave these three frames unpacked. The newest id is kNewest + 8,
    // hence 0 to 8.
    for (int id = 0; id < kNewest + 9; ++id)
        if (id != kNewest + 1 && id != kNewest + 2 && id != kNewest + 6)
            gaps.push_back(id);
    // More taken back than stay unpacked, so that packed frames go too.
    std::vector<int> rolledBack;
    for (int id = 0; id < kNewest + 10; ++id)
        rolledBack.push_back(id);
    // Leaves kNewest - 10 frames. The ids inserted next start at 6 and must all be free, since
    // inserting an id twice throws; that holds as long as kNewest is at most 16. A larger constant
    // needs new numbers here.
    rolledBack.push_back(-20);
    for (int id = 6; id < kNewest + 9; ++id)
        rolledBack.push_back(id);
    const std::vector<Case> cases{
        {"contiguous ids", contiguous, {0, 1, 2, 3, 4}},
        {"ids with gaps", gaps, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"frames taken back and the ids inserted again", rolledBack, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = makeGraph();
        std::map<int, cv::Mat> originals;
        bool first = true;
        for (const int step : c.steps) {
            if (step < 0) {
                EXPECT_EQ(graph->rollback(-step), -step);
                continue;
            }
            auto pixels = Utilities::Types::Basic::SharedIplImage::create(32, 24, IPL_DEPTH_8U, 1);
            cv::Mat mat = pixels.mat();
            // Seeding with the id gives each frame its own repeatable pixels, so an image returned
            // for the wrong frame would differ. An id inserted again after a roll-back gets the
            // same pixels as before.
            cv::theRNG().state = std::uint64_t(7 + step);
            cv::randu(mat, 0, 256);
            // Has to be a deep copy, as mat shares its memory with the image given to the graph.
            originals[step] = mat.clone();
            const GraphImage image(step, Utilities::Types::Basic::ImageWithTransform(pixels, {}, step, 0), {},
                0, 0, 0.0, 0.0, std::make_shared<GraphImage::FeatureList>());
            if (first)
                graph->initialize(image);
            else
                graph->insertNode(image, motion({0.1, 0.0, 0.0}), 1, 0);
            first = false;
        }
        // The map ascends by id, so the packed ids come out in the order in which the cases list
        // them.
        std::vector<int> packed;
        for (const auto& [id, original] : originals) {
            const auto image = graph->getImage(unsigned(id));
            if (!image)
                continue; // taken back
            if (image->isGrayPacked())
                packed.push_back(id);
            else
                EXPECT_EQ(image->getGrayImage().useCount(), 1) << "frame " << id << ": the graph's alone";
            // A largest difference of 0 means that every pixel survives packing unchanged.
            EXPECT_EQ(cv::norm(image->getGrayImage().image().mat(), original, cv::NORM_INF), 0.0)
                << "frame " << id;
        }
        EXPECT_EQ(packed, c.packed);
    }
}

TEST_F(PoseGraphTest, OptimisingWithoutAChangeCallsTheOptimiserOnceButOptimizeNowAlways)
{
    auto graph = makeGraph(5);
    graph->initialize(graphImage(0));
    graph->insertNode(graphImage(1), motion({0.1, 0.0, 0.0}), 1, 0);
    testing::internal::CaptureStdout();
    graph->optimize(false);
    graph->optimize(false);
    graph->sendPoseUpdates();
    // The first optimize does the work. The second and the publication find nothing changed and do
    // not call the solver.
    EXPECT_EQ(slam->updates().size(), 1u);
    graph->optimizeNow();
    graph->optimizeNow();
    testing::internal::GetCapturedStdout();
    // Each optimizeNow adds one call, so 1 + 2 = 3, and both of these are batch steps.
    ASSERT_EQ(slam->updates().size(), 3u);
    EXPECT_EQ(slam->updates()[1].properties.modBatch, 1);
    EXPECT_EQ(slam->updates()[2].properties.modBatch, 1);
    EXPECT_TRUE(slam->updates()[2].stats.batch);
}

TEST_F(PoseGraphTest, RollbackRemovesNewestFramesTheirAnchorsAndFactors)
{
    auto graph = makeGraph();
    graph->initialize(graphImage(1));
    for (int id : {2, 5, 6, 9})
        graph->insertNode(graphImage(id), motion({0.2, 0.0, 0.0}), 1, 0);
    graph->insertEdge(2, 9, motion({0.6, 0.0, 0.0}, 1e-6), Eigen::Vector2d(0.1, 0.1));
    graph->insertEdge(1, 2, motion({0.2, 0.0, 0.0}, 1e-6), Eigen::Vector2d(0.0, 0.0));
    // Drops the record of building the graph, so that the counts below show the roll-back alone.
    slam->clearRecord();

    EXPECT_EQ(graph->rollback(0), 0);
    EXPECT_EQ(slam->removedNodes(), 0);
    EXPECT_EQ(graph->rollback(3), 3);
    EXPECT_EQ(graph->lastNodeId(), 2u);
    for (unsigned id : {5u, 6u, 9u})
        EXPECT_FALSE(graph->hasNode(id)) << id;
    EXPECT_TRUE(graph->hasNode(2));
    // Three frames and the anchor of the loop edge that ended on frame 9.
    EXPECT_EQ(slam->removedNodes(), 4);

    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string()) + "/a/b";
    graph->dumpGraph(folder);
    QFile edges(folder + "/graphEdges.txt");
    ASSERT_TRUE(edges.open(QIODevice::ReadOnly | QIODevice::Text));
    // The chain edge comes first, then the loop edge between the same two frames. The edges that
    // touched frames 5, 6 and 9 are gone.
    EXPECT_EQ(QString::fromUtf8(edges.readAll()), "1 2 0\n1 2 0\n");

    // The graph goes on from what is left.
    graph->insertNode(graphImage(3), motion({0.2, 0.0, 0.0}), 1, 0);
    graph->sendPoseUpdates();
    ASSERT_EQ(lastUpdates().size(), 3u);
    // Frame 2 lies at 0.2, and the new frame follows it by another 0.2, not frame 9 at its former
    // place.
    EXPECT_NEAR(lastUpdates()[2].x, 0.4, 1e-6);

    // Asking for more frames than there are removes what is left and returns the true number. The
    // graph itself remains even when it holds no frames.
    EXPECT_EQ(graph->rollback(10), 3);
    EXPECT_EQ(graph->lastNodeId(), 0xFFFFFFFFu);
    EXPECT_TRUE(graph->hasGraph());
}

TEST_F(PoseGraphTest, MisuseThrowsInputArgumentError)
{
    auto graph = makeGraph();
    // Before the first frame is set there is nothing to attach to, so inserting throws.
    EXPECT_THROW(
        graph->insertNode(graphImage(1), motion({}), 1, 0), Utilities::Exceptions::InputArgumentException);
    graph->initialize(graphImage(0));
    graph->insertNode(graphImage(1), motion({0.1, 0.0, 0.0}), 1, 0);
    // The first entry is valid and the second is not, so the check must go through the whole list.
    std::list<OverlapCandidate> missing{
        {graph->getImage(1), {}, 0.5}, {std::make_shared<GraphImage>(graphImage(8)), {}, 0.5}};
    PoseGraph::CovarianceList covariances;

    const std::pair<const char*, std::function<void()>> cases[] = {
        {"first frame of a covariance missing", [&] { graph->relativeCovariance(4, 1); }},
        {"second frame of a covariance missing", [&] { graph->relativeCovariance(1, 4); }},
        {"query frame of covariances missing", [&] { graph->relativeCovariances(4, {}, covariances); }},
        {"listed candidate missing", [&] { graph->relativeCovariances(0, missing, covariances); }},
        {"frame inserted twice", [&] { graph->insertNode(graphImage(1), motion({}), 1, 0); }},
        {"negative frame id", [&] { graph->insertNode(graphImage(-3), motion({}), 1, 0); }},
        {"reference frame missing", [&] { graph->insertNode(graphImage(2), motion({}), 3, 6); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        slam->clearRecord();
        try {
            call();
            ADD_FAILURE() << "nothing thrown";
        } catch (const Utilities::Exceptions::CoreException& e) {
            EXPECT_EQ(e.errorCode(), 4004);
            EXPECT_EQ(e.message(), "");
        }
        // The arguments are checked before anything is changed, so a refused call leaves no
        // half-inserted node or factor in the optimiser.
        EXPECT_EQ(slam->addedNodes() + slam->addedFactors() + slam->removedNodes(), 0);
    }
    EXPECT_EQ(graph->lastNodeId(), 1u);
    EXPECT_FALSE(graph->hasNode(2));
}

TEST_F(PoseGraphTest, RelativeCovariancesFollowTheChain)
{
    const double a = 1e-4, b = 2e-4, c = 3e-4;
    auto graph = makeGraph();
    graph->initialize(graphImage(0));
    for (int i = 1; i <= 2; ++i)
        graph->insertNode(graphImage(i), CovPose({1.0, 0.0, 0.0}, CovMatrix3::diagonal(a, b, c)), 1, 0);

    const CovMatrix3 one = graph->relativeCovariance(0, 1);
    // The six elements are the lower triangle row by row: xx, xy, yy, x-turn, y-turn, turn. A
    // single step gives back the variances it was inserted with.
    const double expectedOne[] = {a, 0.0, b, 0.0, 0.0, c};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(one.element(k), expectedOne[k], 1e-9) << k;

    // Two steps: the first step's turn uncertainty swings the second sideways.
    std::list<OverlapCandidate> nodes{{graph->getImage(1), {}, 0.0}, {graph->getImage(2), {}, 0.0}};
    PoseGraph::CovarianceList out;
    graph->relativeCovariances(0, nodes, out);
    ASSERT_EQ(out.size(), 2u);
    // An error in the first turn moves the end of the next step, of length 1, sideways by the same
    // amount. That adds c to the y variance and ties y to the turn by c. With the numbers above,
    // yy is 2 * 2e-4 + 3e-4 = 7e-4.
    const double expectedTwo[] = {2 * a, 0.0, 2 * b + c, 0.0, c, 2 * c};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(out[0].element(k), expectedOne[k], 1e-9) << k;
        EXPECT_NEAR(out[1].element(k), expectedTwo[k], 1e-9) << k;
    }

    slam->clearRecord();
    // out still holds two results. An empty request must clear them, and without asking the
    // optimiser for any covariance.
    graph->relativeCovariances(0, {}, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(slam->covarianceCalls(), 0);
}

TEST_F(PoseGraphTest, CovariancesOfOneFrameGivenEachCandidateAreThoseOfSingleQueries)
{
    auto graph = makeGraph();
    graph->initialize(graphImage(0));
    for (int i = 1; i <= 6; ++i)
        graph->insertNode(
            graphImage(i), CovPose({1.0, 0.0, 0.3}, CovMatrix3::diagonal(1e-4, 2e-4, 3e-4)), 1, 0);
    // A loop, so that the candidates' entries share part of their recovery.
    graph->insertEdge(1, 6, CovPose({0.5, 0.2, 0.1}, CovMatrix3::diagonal(1e-5, 1e-5, 1e-5)), {0.1, 0.1});

    std::list<OverlapCandidate> candidates{
        {graph->getImage(1), {}, 0.0}, {graph->getImage(3), {}, 0.0}, {graph->getImage(4), {}, 0.0}};
    PoseGraph::CovarianceList together;
    // The direction is the reverse of relativeCovariances: here the candidate is the reference and
    // frame 6 is seen from it, as in the single query below.
    graph->relativeCovariancesOf(6, candidates, together);
    ASSERT_EQ(together.size(), candidates.size());
    auto candidate = candidates.begin();
    for (std::size_t n = 0; n < together.size(); ++n, ++candidate) {
        const CovMatrix3 alone = graph->relativeCovariance(unsigned(candidate->image->getId()), 6);
        // Compares for exact equality, so the shared computation must give the same bits as the
        // single one, not just close values.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(together[n].element(k), alone.element(k)) << "candidate " << n << ", entry " << k;
    }
}

TEST_F(PoseGraphTest, EdgeToAMissingFrameIsRefusedWithAWarning)
{
    auto graph = makeGraph();
    graph->initialize(graphImage(0));
    graph->insertNode(graphImage(7), motion({0.1, 0.0, 0.0}), 1, 0);
    slam->clearRecord();
    testsupport::QtMessages messages;
    // Unlike a bad insertNode, an edge to a missing frame does not throw; it warns and leaves the
    // graph as it was.
    graph->insertEdge(7, 9, motion({}), Eigen::Vector2d(0.0, 0.0));
    // The whole text is compared, so changing the message in the graph means changing it here.
    EXPECT_EQ(messages.warnings(), QStringList{"Cannot insert edege 7-9: one of the node doesn't exist!"});
    EXPECT_EQ(slam->addedNodes() + slam->addedFactors(), 0);
}

TEST_F(PoseGraphTest, DumpWritesEachLoopEdgeOnceAndNoAnchorNodes)
{
    auto graph = makeGraph();
    graph->initialize(graphImage(0, 0.5, 0.25));
    graph->insertNode(graphImage(1), motion({0.1, 0.0, 0.0}), 1, 0);
    graph->insertNode(graphImage(2), motion({0.1, 0.0, 0.0}), 1, 0);
    graph->insertEdge(0, 2, motion({0.2, 0.0, 0.0}, 1e-6), Eigen::Vector2d(0.3, 0.0));
    // Runs beside the chain edge between the same frames, so the dump has to list that pair twice.
    graph->insertEdge(1, 2, motion({0.1, 0.0, 0.0}, 1e-6), Eigen::Vector2d(0.3, 0.0));

    testsupport::TempDir dir;
    // Two nested folders that do not exist yet, which the dump has to create.
    const QString folder = QString::fromStdString(dir.path().string()) + "/new/dump";
    testing::internal::CaptureStdout();
    graph->dumpGraph(folder);
    testing::internal::GetCapturedStdout();

    auto read = [&](const char* name) {
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name;
        return QString::fromUtf8(file.readAll());
    };
    // The edges between neighbours come first, then the loop edges in the order inserted. An edge
    // and its anchor give one line together.
    EXPECT_EQ(read("graphEdges.txt"), "0 1 0\n1 2 0\n0 2 1\n1 2 0\n");
    const QStringList nodes = read("graphNodes.txt").split('\n', Qt::SkipEmptyParts);
    // The two loop edges brought two anchors into the optimiser, and these must not appear as
    // frames.
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0], "0 5.000000000000e-01 2.500000000000e-01 0.000000000000e+00");
    EXPECT_TRUE(nodes[2].startsWith("2 "));
    EXPECT_TRUE(QFileInfo::exists(folder + "/samGraph.txt"));
}

TEST_F(PoseGraphTest, CandidatesAreEarlierOverlappingFramesWithinTheGate)
{
    auto graph = makeGraph();
    graph->initialize(graphImage(0));
    // Frames 0.4 apart along x; the estimator's frame is 1 x 1 (gate 4).
    for (int i = 1; i <= 8; ++i)
        graph->insertNode(graphImage(i), motion({0.4, 0.0, 0.0}, 1e-8), 1, 0);

    std::list<OverlapCandidate> candidates;
    graph->collectCandidates(5, 7, candidates);
    // Frame 7 is the newest within maxId and is not examined, nor is 8;
    // frames 0 to 2 are too far away to overlap.
    std::vector<unsigned> ids;
    for (const auto& candidate : candidates) {
        ids.push_back(static_cast<unsigned>(candidate.image->getId()));
        // The pose is that of the query frame seen from the candidate: +0.8 for frame 3 and -0.4
        // for frame 6. The overlaps follow as 0.2 and 0.6, while frame 2 at 1.2 shares nothing.
        const double distance = 0.4 * (5 - candidate.image->getId());
        EXPECT_NEAR(candidate.relativePose.x, distance, 1e-6);
        EXPECT_NEAR(candidate.overlap, std::max(0.0, 1.0 - std::abs(distance)), 1e-6);
    }
    EXPECT_EQ(ids, (std::vector<unsigned>{3, 4, 6}));

    // A query frame that does not exist gives no candidates, and the entries from the call above
    // must be cleared. The same goes for a maxId below every frame.
    graph->collectCandidates(42, 7, candidates);
    EXPECT_TRUE(candidates.empty());
    graph->collectCandidates(5, -1, candidates);
    EXPECT_TRUE(candidates.empty());
}

TEST_F(PoseGraphTest, TagFilterKeepsInterleavedChainsApartAndBridgesThem)
{
    // Built by hand because makeGraph leaves the filter off; here it is on, with tag 1 as the main
    // chain.
    auto graph = std::make_unique<PoseGraph>(
        blender, std::make_shared<Utilities::OverlapEstimator>(-1, 1.0, 1.0), 50, true, 1, 0.001, [this] {
            auto recording = std::make_unique<isam::RecordingSlam>();
            slam = recording.get();
            return recording;
        });
    graph->initialize(graphImage(0, 0, 0, 1, 0));
    slam->clearRecord();
    // The first frame of another chain starts with a prior of its own.
    graph->insertNode(graphImage(1, 0, 0, 2, 10), motion({0.001, 0.0, 0.0}), 1, 0);
    EXPECT_EQ(slam->addedFactors(), 1);
    // Frame 1 is in the graph but has the other tag, so the last node is still 0.
    EXPECT_EQ(graph->lastNodeId(), 0u);

    // A main-chain frame that hardly moved gets a bridge from the newer frame
    // of chain 2 besides its own edge.
    slam->clearRecord();
    graph->insertNode(graphImage(2, 0, 0, 1, 20), motion({0.002, 0.0, 0.0}), 1, 0);
    // One factor is the chain edge from frame 0 and the other the bridge from frame 1. The step of
    // 0.002 is small enough for a bridge; the 0.02 of the next frame is not.
    EXPECT_EQ(slam->addedFactors(), 2);
    EXPECT_EQ(graph->lastNodeId(), 2u);
    // A frame that moved farther gets none.
    slam->clearRecord();
    graph->insertNode(graphImage(3, 0, 0, 1, 30), motion({0.02, 0.0, 0.0}), 1, 0);
    EXPECT_EQ(slam->addedFactors(), 1);

    std::list<OverlapCandidate> candidates;
    graph->collectCandidates(3, 2, candidates); // frames before 2, of the main chain
    ASSERT_EQ(candidates.size(), 1u);
    // Frame 1 also lies below 2 and overlaps, but it belongs to the other chain.
    EXPECT_EQ(candidates.front().image->getId(), 0);

    // Only main-chain frames count, but every frame walked over goes.
    EXPECT_EQ(graph->rollback(2), 2);
    EXPECT_TRUE(graph->hasNode(1));
    EXPECT_EQ(graph->lastNodeId(), 0u);
    // Walks back from the newest frame: 1 is removed without being counted, then 0 is removed and
    // counted. The result is 1 although two frames went.
    EXPECT_EQ(graph->rollback(1), 1);
    EXPECT_FALSE(graph->hasNode(1));
    EXPECT_FALSE(graph->hasNode(0));
}

TEST_F(PoseGraphTest, OnlyFramesThatMovedAreSentAgainAndAlwaysTheNewest)
{
    const int n = 12;
    const std::vector<pose2> truth = circle(n);
    auto graph = makeGraph();
    graph->initialize(graphImage(0, offsetX(0), offsetY(0)));
    // Fast tracking that overestimates every turn a little.
    const auto drifting = [&](int i) {
        pose2 measured = relative(truth[i - 1], truth[i]);
        measured.phi += 0.01;
        return motion(measured);
    };
    for (int i = 1; i < n; ++i)
        graph->insertNode(graphImage(i, offsetX(i), offsetY(i)), drifting(i), 1, 0);
    graph->sendPoseUpdates();
    // The first publication holds all frames, as none has been sent before.
    ASSERT_EQ(lastUpdates().size(), static_cast<std::size_t>(n));
    const rendering::Command::PoseUpdates first = lastUpdates();

    // Nothing moved: the newest frame alone, so that the blender keeps the
    // others and chains none of them.
    graph->sendPoseUpdates();
    ASSERT_EQ(lastUpdates().size(), 1u);
    EXPECT_EQ(lastUpdates()[0].id, static_cast<unsigned>(n - 1));
    // Compared exactly: without a new solve the pose must be the very number sent before.
    EXPECT_EQ(lastUpdates()[0].x, first.back().x);

    // A loop closure moves most frames: those are sent, ascending.
    graph->insertEdge(0, n - 1,
        CovPose(relative(truth[0], truth[n - 1]), CovMatrix3::diagonal(1e-6, 1e-6, 1e-6)), {0.1, 0.05});
    graph->optimizeNow();
    graph->sendPoseUpdates();
    const auto& moved = lastUpdates();
    ASSERT_GT(moved.size(), 1u);
    EXPECT_EQ(moved.back().id, static_cast<unsigned>(n - 1));
    for (std::size_t k = 1; k < moved.size(); ++k)
        EXPECT_LT(moved[k - 1].id, moved[k].id);

    // Frames rolled back and inserted again are new frames: sent again.
    ASSERT_EQ(graph->rollback(3), 3);
    for (int i = n - 3; i < n; ++i)
        graph->insertNode(graphImage(i, offsetX(i), offsetY(i)), drifting(i), 1, 0);
    graph->sendPoseUpdates();
    std::set<unsigned> sent;
    for (const auto& update : lastUpdates())
        sent.insert(update.id);
    // Had the graph kept its record of what was sent by id alone, a frame that came back near its
    // old place could be left out, although the blender needs it as a new frame.
    for (int i = n - 3; i < n; ++i)
        EXPECT_EQ(sent.count(static_cast<unsigned>(i)), 1u) << "frame " << i;
}

TEST_F(PoseGraphTest, CandidatesFromThePositionGridAreThoseOfAWalkOverEveryFrame)
{
    // A sweep back and forth over a small page, so that later frames lie
    // over earlier ones, then a loop closure that moves them all.
    const int n = 60;
    std::vector<pose2> truth;
    for (int i = 0; i < n; ++i) {
        // Four rows of 15 frames, the odd ones running backwards. Frame 17 is in row 1 at column
        // 14 - 2 = 12 and so at about (3.6, 0.7). Rows 0.7 apart leave frames of height 1 an
        // overlap of 0.3 with the row before.
        const int row = i / 15;
        const int column = row % 2 == 0 ? i % 15 : 14 - i % 15;
        truth.push_back({0.3 * column, 0.7 * row, 0.02 * std::sin(i)});
    }
    auto graph = makeGraph();
    graph->initialize(graphImage(0));
    for (int i = 1; i < n; ++i) {
        pose2 measured = relative(truth[i - 1], truth[i]);
        // Stretches the path by one per cent along x, so the loop edge at the end has something to
        // correct.
        measured.x *= 1.01; // drift
        graph->insertNode(graphImage(i), motion(measured, 1e-6), 1, 0);
    }
    const Utilities::OverlapEstimator estimator(-1, 1.0, 1.0);
    // The frames' places as the graph publishes them, and the candidates a
    // walk over all of them finds for frame `id`.
    const auto walk = [&](int id, int maxId) {
        graph->sendPoseUpdates();
        // Later publications hold just the frames that moved, so the present places come from
        // replaying all commands in order, with newer entries overwriting older ones.
        std::map<unsigned, pose2> places;
        for (const auto& command : blender->commands)
            if (command.poseUpdates)
                for (const auto& u : *command.poseUpdates)
                    places[u.id] = {u.x, u.y, u.phi};
        // The newest frame within maxId is left out, as in collectCandidates. The map ascends, so
        // the last id that passes is the highest.
        int newest = -1;
        for (const auto& [candidate, place] : places)
            if (static_cast<int>(candidate) <= maxId)
                newest = static_cast<int>(candidate);
        std::vector<unsigned> ids;
        for (const auto& [candidate, place] : places) {
            if (static_cast<int>(candidate) >= newest || static_cast<int>(candidate) == id)
                continue;
            double ratio = 0.0;
            if (estimator.overlap(relative(place, places[static_cast<unsigned>(id)]), ratio))
                ids.push_back(candidate);
        }
        return ids;
    };
    const auto collected = [&](int id, int maxId) {
        std::list<OverlapCandidate> candidates;
        graph->collectCandidates(static_cast<unsigned>(id), maxId, candidates);
        std::vector<unsigned> ids;
        for (const auto& candidate : candidates)
            ids.push_back(static_cast<unsigned>(candidate.image->getId()));
        return ids;
    };
    for (const int id : {20, 33, 47, 59}) {
        const std::vector<unsigned> expected = walk(id, id);
        EXPECT_FALSE(expected.empty()) << "frame " << id << " lies over earlier ones";
        // The lists are not sorted before the comparison, so collectCandidates must deliver
        // ascending ids.
        EXPECT_EQ(collected(id, id), expected) << "frame " << id;
    }
    graph->insertEdge(0, n - 1,
        CovPose(relative(truth[0], truth[n - 1]), CovMatrix3::diagonal(1e-8, 1e-8, 1e-8)), {0.0, 0.0});
    graph->optimizeNow();
    // The closure moves the frames without inserting any new ones. A grid that still held the old
    // places would find other candidates than the walk.
    for (const int id : {20, 33, 47, 59})
        EXPECT_EQ(collected(id, id), walk(id, id)) << "frame " << id << " after the loop closed";
}

TEST_F(PoseGraphTest, BlenderNeverHoldsAStalePlacementAndTheFinalPublicationIsExact)
{
    // Frame by frame with a batch step every 10 frames, a loop closure and a
    // roll-back in between: the blender's newest placement of every frame
    // stays within the sending tolerance of the graph's own poses (read from
    // its node dump, which walks every frame), and the scan's end sends them
    // exactly.
    const int n = 40;
    const std::vector<pose2> truth = circle(n);
    auto graph = makeGraph(10);
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    // The placements as a blender would hold them after applying every batch; an entry keeps its
    // value until a newer one comes.
    std::map<unsigned, pose2> placed;
    // Applies the new batches to placed and then compares every frame in the dump with it. A
    // failed ASSERT leaves just this lambda, so the test goes on to the next publication.
    const auto check = [&](const char* when, double translation, double angle) {
        for (const auto& command : blender->commands)
            if (command.poseUpdates)
                for (const auto& u : *command.poseUpdates)
                    placed[u.id] = {u.x, u.y, u.phi};
        // Each command is applied once, so the list is emptied before the next round.
        blender->commands.clear();
        graph->dumpGraph(folder);
        QFile file(folder + "/graphNodes.txt");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        std::set<unsigned> present;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(' ');
            ASSERT_EQ(f.size(), 4);
            const unsigned id = f[0].toUInt();
            present.insert(id);
            ASSERT_EQ(placed.count(id), 1u) << when << ": frame " << id << " never sent";
            EXPECT_NEAR(placed[id].x, f[1].toDouble(), translation) << when << ": frame " << id;
            EXPECT_NEAR(placed[id].y, f[2].toDouble(), translation) << when << ": frame " << id;
            EXPECT_NEAR(placed[id].phi, f[3].toDouble(), angle) << when << ": frame " << id;
        }
        // Frames rolled back are forgotten by the check too.
        for (auto it = placed.begin(); it != placed.end();)
            it = present.count(it->first) ? std::next(it) : placed.erase(it);
    };
    // A hundredth of a pixel (0.001 here) and 1e-5 rad, which turns the
    // reference-point offsets by far less; the dump rounds to 12 digits.
    const double translation = 1.2e-5;
    const double angle = 1.2e-5;
    const auto drifting = [&](int i) {
        pose2 measured = relative(truth[i - 1], truth[i]);
        measured.phi += 0.01;
        return motion(measured);
    };

    testing::internal::CaptureStdout();
    graph->initialize(graphImage(0, offsetX(0), offsetY(0)));
    graph->sendPoseUpdates();
    for (int i = 1; i < n; ++i) {
        graph->insertNode(graphImage(i, offsetX(i), offsetY(i)), drifting(i), 1, 0);
        if (i == 25)
            graph->insertEdge(0, 25,
                CovPose(relative(truth[0], truth[25]), CovMatrix3::diagonal(1e-6, 1e-6, 1e-6)), {0.1, 0.05});
        if (i == 30) {
            // Takes back 27 to 30, including the frame inserted just above. The loop edge ends on
            // 25 and therefore stays.
            ASSERT_EQ(graph->rollback(4), 4);
            for (int j = 27; j <= 30; ++j)
                graph->insertNode(graphImage(j, offsetX(j), offsetY(j)), drifting(j), 1, 0);
        }
        graph->sendPoseUpdates();
        check("after a publication", translation, angle);
    }
    graph->insertEdge(0, n - 1,
        CovPose(relative(truth[0], truth[n - 1]), CovMatrix3::diagonal(1e-6, 1e-6, 1e-6)), {0.1, 0.05});
    graph->optimizeNow();
    graph->sendPoseUpdates(true);
    testing::internal::GetCapturedStdout();
    // The limit drops from 1.2e-5 to 1e-11 because a final publication sends every frame, even one
    // that moved by less than the sending tolerance.
    check("after the final publication", 1e-11, 1e-11);
    EXPECT_EQ(placed.size(), static_cast<std::size_t>(n));
}

namespace {

// Copies each batch and lets go of it at once, as a blender that applies
// batches as they come.
class CopyingBlender : public rendering::BlenderNull {
public:
    std::vector<rendering::Command::PoseUpdates> batches;
    void addCommand(const rendering::Command& command) override
    {
        // Commands without poses are skipped, and just a copy is stored. The graph's batch is
        // released when the call returns, so the graph is free to use its memory again.
        if (command.poseUpdates)
            batches.push_back(*command.poseUpdates);
    }
};

// Compares without a tolerance. Batches of different length count as different, since both ends
// are passed to std::equal.
bool sameUpdates(const rendering::Command::PoseUpdates& a, const rendering::Command::PoseUpdates& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& u, const auto& v) {
        return u.id == v.id && u.x == v.x && u.y == v.y && u.phi == v.phi && u.tag == v.tag;
    });
}

} // namespace

TEST_F(PoseGraphTest, EveryBatchStaysWholeAndInFrameOrderWhetherTheBlenderKeepsItOrNot)
{
    // A drifting chain whose loop closure moves most of it: the one batch of
    // the whole chain and the small ones before it, into a blender that
    // keeps every batch and into one that lets each go at once.
    const int n = 200;
    const std::vector<pose2> truth = circle(n);
    const auto copying = std::make_shared<CopyingBlender>();
    // Copies taken right after each publication of the first run. They serve twice: to show that
    // kept batches did not change later, and as the expected batches of the second run, which
    // therefore has to come second.
    std::vector<rendering::Command::PoseUpdates> seen;
    for (const bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "blender keeps the batches" : "blender lets them go");
        std::shared_ptr<rendering::BlenderAbstract> sink = blender;
        if (!keeps)
            sink = copying;
        PoseGraph graph(
            sink, std::make_shared<Utilities::OverlapEstimator>(-1, 1.0, 1.0), 50, false, 0, 0.001);
        testing::internal::CaptureStdout();
        graph.initialize(graphImage(0));
        // This batch with frame 0 alone is not stored in seen, so both branches below skip the
        // first batch. That leaves 199 on either side.
        graph.sendPoseUpdates();
        for (int i = 1; i < n; ++i) {
            pose2 measured = relative(truth[i - 1], truth[i]);
            measured.phi += 0.01;
            graph.insertNode(graphImage(i), motion(measured), 1, 0);
            // The edge goes in just before the last publication, so the small batches come first
            // and the large one last.
            if (i == n - 1)
                graph.insertEdge(0, static_cast<unsigned>(i),
                    CovPose(relative(truth[0], truth[i]), CovMatrix3::diagonal(1e-6, 1e-6, 1e-6)),
                    {0.0, 0.0});
            graph.sendPoseUpdates();
            if (keeps)
                seen.push_back(lastUpdates());
        }
        testing::internal::GetCapturedStdout();

        std::vector<rendering::Command::PoseUpdates> batches;
        if (keeps)
            for (std::size_t k = 1; k < blender->commands.size(); ++k)
                batches.push_back(*blender->commands[k].poseUpdates);
        else
            batches.assign(copying->batches.begin() + 1, copying->batches.end());
        ASSERT_EQ(batches.size(), seen.size());
        // The closure has to move more than 100 of the 200 frames, or the case of a large batch
        // after many small ones would not be tested.
        EXPECT_GT(batches.back().size(), static_cast<std::size_t>(n / 2));
        for (std::size_t k = 0; k < batches.size(); ++k) {
            // As sent, however many came after it; the same batches either way.
            EXPECT_TRUE(sameUpdates(batches[k], seen[k])) << "batch " << k;
            for (std::size_t u = 1; u < batches[k].size(); ++u)
                EXPECT_LT(batches[k][u - 1].id, batches[k][u].id) << "batch " << k;
        }
    }
}
