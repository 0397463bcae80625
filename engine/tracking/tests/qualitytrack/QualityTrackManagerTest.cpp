#include "QualityTrackFixture.h"

#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"
#include "tracking/match/LucasKanadeMatcherMobile.h"
#include "tracking/qualitytrack/AreaMatcherLoopClosing.h"
#include "tracking/qualitytrack/InlineLoopClosing.h"
#include "tracking/qualitytrack/QualityTrackManager.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace qualitytrack_test;

namespace {

class QualityTrackManagerTest : public testing::Test {
protected:
    QualityTrackParts parts;
    Sweep sweep;

    std::unique_ptr<QualityTrackManager> makeManager()
    {
        using P = QualityTrackParts;
        return std::make_unique<QualityTrackManager>(parts.nodeSelector, parts.associator, parts.solver,
            parts.poseGraph, P::kSupporterUncertainty, P::kFeatureSigma, P::kMinDistImagesExcluded, 0.5,
            P::kLastImagesExcluded, P::kAssociationsMin, P::kAssociationsMinHotspot, P::kEdgeCreationDisabled,
            P::kLkmFallbackDelay, false, 0);
    }
};

TEST_F(QualityTrackManagerTest, FinalizeWaitsForTheLastOptimisationAndTheDump)
{
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    const auto frames = sweep.frames(Sweep::circle(30, 50.0));
    auto manager = makeManager();
    QualityTrackAbstract* frontEnd = manager->getFrontEnd();

    // An empty graph is answered too.
    frontEnd->finalize();

    for (const auto& frame : frames)
        frontEnd->insert(*frame.image, false);
    frontEnd->dumpGraph(folder);
    frontEnd->finalize();

    // Read only after the manager's thread has ended.
    manager.reset();
    EXPECT_TRUE(QFileInfo::exists(folder + "/graphQTPoses.txt"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/graphEdges.txt"));
    ASSERT_FALSE(parts.blender->commands.empty());
    const auto& last = parts.blender->commands.back();
    ASSERT_EQ(last.kind, rendering::Command::EType_UpdatePoses);
    ASSERT_EQ(last.poseUpdates->size(), frames.size());
    EXPECT_EQ(last.poseUpdates->back().id, frames.back().image->frameNumber());
}

TEST_F(QualityTrackManagerTest, DestroyingWhileBusyEndsPromptlyAndDropsTheQueue)
{
    // Many frames, each a few pixels on: far more work queued than one pass
    // handles before the stop.
    std::vector<cv::Matx23d> shifts;
    for (int i = 0; i < 40; ++i)
        shifts.push_back(synthetic::turned(0.0, -double(i), 0.5 * i));
    const auto frames = sweep.frames(shifts);
    constexpr int kRepeats = 100;

    auto destroyed = std::async(std::launch::async, [&] {
        auto manager = makeManager();
        for (int r = 0; r < kRepeats; ++r)
            for (auto& frame : frames) {
                frame.image->setFrameNumber(r * int(frames.size()) + int(&frame - frames.data()) + 1);
                manager->getFrontEnd()->insert(*frame.image, false);
            }
        manager.reset();
    });
    ASSERT_EQ(destroyed.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    destroyed.get();
    // The last frame never became a node: the queue was dropped (perhaps
    // before any frame was taken, when the machine is busy).
    EXPECT_FALSE(parts.poseGraph->hasNode(unsigned(kRepeats * frames.size())));
}

} // namespace

namespace {

// Either channel gives back the attempt as a closed loop near the truth: the
// threaded one later, the inline one before requestMatch returns.
void expectClosedLoop(LoopClosingChannel& channel, bool atOnce)
{
    Sweep sweep;
    const auto frames = sweep.frames({synthetic::turned(0.0, 0, 0), synthetic::turned(0.05, 12, -8)}, 3);
    const auto first = GraphOptimization::GraphImage(3, frames[0].image->getGrayImage(),
        frames[0].image->image().transform(), 0, 0, 0.0, 0.0, frames[0].image->getFeatures());
    const auto second = GraphOptimization::GraphImage(4, frames[1].image->getGrayImage(),
        frames[1].image->image().transform(), 0, 0, 0.0, 0.0, frames[1].image->getFeatures());
    pose2 guess = frames[1].truth;
    guess.x += 0.05;

    EXPECT_DOUBLE_EQ(channel.minimumOverlap(), 0.15);
    channel.requestMatch(first, second, CovPose(guess, CovMatrix3::diagonal(1e-4, 1e-4, 1e-4)));

    // The threaded channel may have matched already (a busy machine slows the
    // caller more than the matcher): a closure taken here is the one.
    std::optional<LoopClosingChannel::Closure> closure = channel.takeClosure();
    if (!atOnce && !closure)
        testsupport::eventually(
            [&] { return bool(closure = channel.takeClosure()); }, std::chrono::seconds(20));
    ASSERT_TRUE(closure);
    EXPECT_EQ(closure->firstId, 3);
    EXPECT_EQ(closure->secondId, 4);
    EXPECT_NEAR(closure->relativePose.pose.x, frames[1].truth.x, 0.02);
    EXPECT_NEAR(closure->relativePose.pose.y, frames[1].truth.y, 0.02);
    EXPECT_NEAR(closure->relativePose.pose.phi, frames[1].truth.phi, 0.01);
    EXPECT_FALSE(channel.takeClosure());
}

TEST(AreaMatcherLoopClosing, AnAttemptComesBackAsAClosedLoop)
{
    AreaMatcherLoopClosing channel(
        Core::Registration::Matching::AreaBased::makeLucasKanadeMatcher(3, 1, synthetic::kPixel, 0.5, 2.0f),
        5);
    expectClosedLoop(channel, false);
}

TEST(InlineLoopClosing, AnAttemptIsAClosedLoopBeforeTheCallReturns)
{
    InlineLoopClosing channel(
        Core::Registration::Matching::AreaBased::makeLucasKanadeMatcher(3, 1, synthetic::kPixel, 0.5, 2.0f));
    expectClosedLoop(channel, true);
}

} // namespace
