/*
 * Walks the scan states through their transitions and checks what each pass leaves behind. A test
 * lines up device frames, sets the stages' answers and runs passes, which act through whichever
 * state the host holds at that moment. The states go from off to scanning, to liftoff when the
 * scanner is raised, to the hotspot search at touch-down, and back to scanning once a loop closes.
 * Results are read from the shared host: the type of its state, the reported codes, the stages'
 * records and the frame counter. Scanning has to be started before the first pass, and an answer
 * has to be set before the pass that should see it.
 */
#include "ScanStateFakes.h"

#include <core/core/LiftoffState.h>
#include <core/core/OffState.h>
#include <core/core/ScanPass.h>
#include <core/core/ScanningState.h>
#include <core/core/SearchHotspotState.h>

#include <testsupport/RecordingLog.h>
#include <veneer/ErrorCodes.h>

#include <gtest/gtest.h>

using namespace scanstate_test;
using Core::ScanState;

namespace {

// googletest builds a new fixture for each test, so the queues, records and counters of `host`
// start empty and no test depends on another.
class ScanStateTest : public testing::Test {
protected:
    // What the scan loop does at its start: an off state for this core, then
    // scanning.
    void startScanning()
    {
        // The off state itself carries out the change, so it has to be in place first. Afterwards
        // host.state names the scanning state, and tests that compare reports clear them once the
        // set-up is done.
        host.state = std::make_shared<Core::OffState>(&host);
        host.state->changeState(ScanState::EScanState_Scanning);
    }

    // One pass of the scan loop: fetch, preprocess, register.
    int pass(bool livePreview = false)
    {
        // The pass object is new each time, so what carries over from one pass to the next lives
        // in the host.
        Core::ScanPass scanPass;
        return Core::runOnePass(host, livePreview, scanPass);
    }

    // Both ends are included: 102 to 104 queues three frames. They line up behind frames that are
    // still waiting.
    void queueFrames(int first, int last, const Hal::FrameLabels& labels = {})
    {
        for (int number = first; number <= last; ++number)
            host.halStage.frames.push_back(deviceFrame(number, labels));
    }

    // Lifts the scanner off after the frames scanned so far and touches down
    // again: the hotspot search runs.
    void liftOffAndTouchDown()
    {
        // Frame 100 takes scanning to liftoff and frame 101 takes liftoff to the search, where 101
        // stays in the image queue. Both numbers lie above those scanned before, so a search frame
        // cannot be mistaken for an earlier one.
        host.halStage.frames.push_back(deviceFrame(100, liftedLabels()));
        pass();
        host.halStage.frames.push_back(deviceFrame(101));
        pass();
        // A failed ASSERT leaves only this helper, not the test that called it, and then the
        // reports are not cleared either.
        ASSERT_NE(dynamic_cast<Core::SearchHotspotState*>(host.state.get()), nullptr);
        host.reports.clear();
    }

    FakeHost host;
};

TEST_F(ScanStateTest, OffStateStartsScanningOnTheFirstRequest)
{
    // The leftover frame has to be queued before the off state is built, since building that state
    // is what empties the queue.
    host.context.imageQueue.push_back(std::make_shared<Core::CoreTypes::FeatureImage>());
    host.state = std::make_shared<Core::OffState>(&host);
    EXPECT_TRUE(host.context.imageQueue.empty());
    EXPECT_EQ(host.context.stateType.load(), ScanState::EScanState_Off);

    // The slot starts filled, so finding it empty afterwards shows that the call cleared it. The
    // switch to scanning happens within this same request.
    boost::optional<Utilities::PoseImage> frame = deviceFrame(1);
    EXPECT_EQ(host.state->getFrontImage(frame), 0);
    EXPECT_FALSE(frame);
    EXPECT_NE(dynamic_cast<Core::ScanningState*>(host.state.get()), nullptr);
    EXPECT_EQ(host.reports, std::vector<int>{ScanState::EScanState_Scanning});
}

TEST_F(ScanStateTest, AQualityTrackThatStaysFullEndsTheScanAsAFullBuffer)
{
    startScanning();
    queueFrames(1, 2);
    EXPECT_EQ(pass(), 0);
    EXPECT_EQ(host.raisedError, 0);

    // Frame 1 was accepted; from here on each insert is refused, a repeated one too. The pass
    // still returns 0, because the full buffer is reported through raiseScanError and the stop
    // request, not through the return value.
    host.qualityTrackStage->accepting = false;
    EXPECT_EQ(pass(), 0);
    EXPECT_EQ(host.raisedError, pb_utilities::ErrorCodes::CORE_BUFFER_FULL);
    EXPECT_TRUE(host.stopRequested);
}

TEST_F(ScanStateTest, UnknownStateCodeChangesNothing)
{
    startScanning();
    // Comparing the object and not just its type also catches a scanning state that was replaced
    // by another scanning state.
    const ScanState* before = host.state.get();
    host.state->changeState(4);
    host.state->changeState(-1);
    EXPECT_EQ(host.state.get(), before);
}

TEST_F(ScanStateTest, ScanningRegistersFramesAndHandsThemOn)
{
    startScanning();
    queueFrames(1, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pass(), 0);

    EXPECT_EQ(host.fastTrackStage.tracked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.blenderStage.insertedFrames(), (std::vector<int>{1, 2, 3}));
    // The size is asserted first because the next line indexes the list. Frames inserted while
    // scanning do not ask for a hotspot.
    ASSERT_EQ(host.qualityTrackStage->inserts.size(), 3u);
    EXPECT_FALSE(host.qualityTrackStage->inserts[0].hotspotQuery);
    EXPECT_EQ(host.frameCounter, 3);
    EXPECT_TRUE(host.context.imageQueue.empty());

    // Debug items are off, so the last command is the insert of frame 3.
    const rendering::Command& insert = host.blenderStage.commands.back();
    EXPECT_EQ(insert.timestamp, timestampOf(3));
    EXPECT_EQ(insert.pose, (pose2{0.002, 0.0, 0.01}));
    EXPECT_EQ(insert.image.image().width(), 8);

    // Each tracked pose goes back to the device's predictor, chained to the
    // previous tracked frame.
    ASSERT_EQ(host.halStage.forwarded.size(), 3u);
    // Frame 3 has time 120 and its predecessor, frame 2, has time 80, which gives the span of 40.
    // The displacement is the tracker's pose as it stands.
    const Hal::TrackedPose& third = host.halStage.forwarded[2];
    EXPECT_EQ(third.firstSampleId, 2);
    EXPECT_EQ(third.lastSampleId, 3);
    EXPECT_EQ(third.reserved0, std::int32_t(timestampOf(3)));
    EXPECT_EQ(third.frameSpan, 40);
    EXPECT_EQ(third.displacement, (pose2{0.002, 0.0, 0.01}));
    // The first frame has no predecessor, so both its first sample id and its span are 0.
    EXPECT_EQ(host.halStage.forwarded[0].firstSampleId, 0);
    EXPECT_EQ(host.halStage.forwarded[0].frameSpan, 0);
}

TEST_F(ScanStateTest, ScanningFetchesNoFrameWhileOneWaitsForRegistration)
{
    startScanning();
    queueFrames(1, 2);
    boost::optional<Utilities::PoseImage> frame;
    // Frame 1 is fetched and preprocessed by hand without the registration that a full pass would
    // add, so it stays in the image queue.
    host.state->getFrontImage(frame);
    std::shared_ptr<Utilities::PipelineImage> out;
    host.state->preprocess(*frame, out);
    ASSERT_TRUE(out);

    // With frame 1 still waiting, the request succeeds but brings no frame, and frame 2 remains
    // with the device.
    EXPECT_EQ(host.state->getFrontImage(frame), 0);
    EXPECT_FALSE(frame);
    EXPECT_EQ(host.halStage.frames.size(), 1u);
}

TEST_F(ScanStateTest, ForwardedPoseFollowsThePoseLabel)
{
    const pose2 tracked{0.01, 0.02, 0.03};
    struct Case {
        int label;
        bool forwarded;
        int previousFrame;
        pose2 pose;
    };
    // The label of frame 2 decides what is sent. Labels 1 to 3 send the tracked pose chained to
    // frame 1; 0 keeps the chain but sends the invalid pose marker; -1 sends the pose without a
    // predecessor, hence first sample id 0. Label 7 is none of these and sends nothing.
    const Case cases[] = {
        {1, true, 1, tracked},
        {2, true, 1, tracked},
        {3, true, 1, tracked},
        {0, true, 1, Hal::invalidPose},
        {-1, true, 0, tracked},
        {7, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs its own host, because the tracker's last frame and the recorded poses of
        // the case before would otherwise mix in.
        FakeHost fresh;
        fresh.state = std::make_shared<Core::OffState>(&fresh);
        fresh.state->changeState(ScanState::EScanState_Scanning);
        // Only frame 2 is scripted. Frame 1 keeps the default label 1, so there is a tracked frame
        // to chain to.
        fresh.fastTrackStage.labels[2] = c.label;
        fresh.fastTrackStage.poses[2] = tracked;
        for (int number = 1; number <= 2; ++number) {
            // Preprocessing and registration are called directly, so these frames never pass
            // through the HAL queue.
            boost::optional<Utilities::PoseImage> frame = deviceFrame(number);
            std::shared_ptr<Utilities::PipelineImage> out;
            fresh.state->preprocess(*frame, out);
            fresh.state->registrateImage(false);
        }
        ASSERT_EQ(fresh.halStage.forwarded.size(), c.forwarded ? 2u : 1u);
        // The frame is registered whatever its label.
        EXPECT_EQ(fresh.blenderStage.insertedFrames(), (std::vector<int>{1, 2}));
        // Without a forwarded pose for frame 2 the list has one entry, and index 1 below would lie
        // past its end.
        if (!c.forwarded)
            continue;
        const Hal::TrackedPose& second = fresh.halStage.forwarded[1];
        EXPECT_EQ(second.firstSampleId, c.previousFrame);
        EXPECT_EQ(second.lastSampleId, 2);
        EXPECT_EQ(second.displacement, c.pose);
    }
}

TEST_F(ScanStateTest, InvalidPoseLabelIsLogged)
{
    startScanning();
    host.fastTrackStage.labels[1] = 7;
    // The recorder has to exist before the pass in order to catch the message.
    testsupport::RecordingLog log;
    queueFrames(1, 1);
    pass();
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./desk/core/Core.Core.ScanState", "invalid EPoseLabel"));
    EXPECT_TRUE(host.halStage.forwarded.empty());
}

TEST_F(ScanStateTest, FrameWithTheInvalidPoseMarkerIsTrackedFromTheOrigin)
{
    startScanning();
    host.halStage.frames.push_back(deviceFrame(1, {}, Hal::invalidPose));
    // The capture has to begin before the pass, and fetching the text ends it. The comparison is
    // exact, including the blank before the line break.
    testing::internal::CaptureStdout();
    pass();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** INVALID_POSE \n");
    ASSERT_EQ(host.fastTrackStage.posesBeforeTracking.size(), 1u);
    // The tracker received the origin, so the marker value never entered its calculation.
    EXPECT_EQ(host.fastTrackStage.posesBeforeTracking[0], (pose2{0.0, 0.0, 0.0}));
}

TEST_F(ScanStateTest, DebugItemsShowThePoseBeforeAndAfterTracking)
{
    startScanning();
    host.blenderStage.debugItems = true;
    // Label 0 marks frame 2 as not measured. The tracker fake still sets its default pose for it,
    // so the origin expected below comes from the scan state and not from the tracker.
    host.fastTrackStage.labels[2] = 0;
    host.halStage.frames.push_back(deviceFrame(1, {}, {0.5, 0.0, 0.0}));
    host.halStage.frames.push_back(deviceFrame(2, {}, {0.7, 0.0, 0.0}));
    pass();
    pass();

    std::vector<rendering::Command> debug;
    // Inserts and debug commands arrive in one list, so the debug ones are picked out by kind.
    for (const rendering::Command& command : host.blenderStage.commands) {
        if (command.kind == rendering::Command::EType_DebugInfo)
            debug.push_back(command);
    }
    ASSERT_EQ(debug.size(), 2u);
    EXPECT_EQ(debug[0].id, 1);
    // Pose A is what the device delivered with frame 1, and pose B is what tracking made of it.
    EXPECT_EQ(debug[0].debugPoseA, (pose2{0.5, 0.0, 0.0}));
    EXPECT_EQ(debug[0].debugPoseB, (pose2{0.002, 0.0, 0.01}));
    // Without a measured pose the tracked pose shows as the origin.
    EXPECT_EQ(debug[1].debugPoseB, (pose2{0.0, 0.0, 0.0}));
}

TEST_F(ScanStateTest, LivePreviewRegistersNothing)
{
    startScanning();
    queueFrames(1, 3);
    for (int i = 0; i < 3; ++i)
        pass(true);
    EXPECT_EQ(host.frameCounter, 0);
    EXPECT_TRUE(host.blenderStage.commands.empty());
    EXPECT_TRUE(host.fastTrackStage.tracked.empty());
    EXPECT_TRUE(host.context.imageQueue.empty());
    // The preview does use up the device's frames; they just leave the image queue again without
    // being tracked or counted.
    EXPECT_TRUE(host.halStage.frames.empty());
}

TEST_F(ScanStateTest, SensorsCalibrationForwardsPosesButRegistersNothing)
{
    startScanning();
    host.sensorsCalibration = true;
    queueFrames(1, 2);
    pass();
    pass();
    EXPECT_EQ(host.frameCounter, 0);
    EXPECT_TRUE(host.blenderStage.commands.empty());
    EXPECT_TRUE(host.qualityTrackStage->inserts.empty());
    // Frames are still tracked here, since the forwarded poses come from tracking; only the count,
    // the blender and the quality track are left out.
    EXPECT_EQ(host.halStage.forwarded.size(), 2u);
}

TEST_F(ScanStateTest, EmptyQueueAtRegistrationIsLoggedAndRegistersNothing)
{
    startScanning();
    testsupport::RecordingLog log;
    // Called without a fetch or a preprocess before it, so there is no frame to register. The call
    // logs the error and returns before the tracker is reached.
    host.state->registrateImage(false);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./desk/core/Core.Core.ScanState",
        "The image queue is empty! This should never happen"));
    EXPECT_TRUE(host.fastTrackStage.tracked.empty());
}

TEST_F(ScanStateTest, LiftOffRollsBackAndWaitsInTheAir)
{
    startScanning();
    queueFrames(1, 3);
    for (int i = 0; i < 3; ++i)
        pass();
    // Removes the entry from the start of scanning, so the comparison below sees the lift-off
    // alone.
    host.reports.clear();
    testsupport::RecordingLog log;

    host.halStage.frames.push_back(deviceFrame(4, liftedLabels()));
    EXPECT_EQ(pass(), 0);

    EXPECT_NE(dynamic_cast<Core::LiftoffState*>(host.state.get()), nullptr);
    EXPECT_EQ(host.reports, std::vector<int>{ScanState::EScanState_Liftoff});
    EXPECT_EQ(host.rollBacks, 1);
    // The tracker forgets its last frame, so no later pose is chained across the time in the air.
    EXPECT_EQ(host.fastTrackStage.resets, 1);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, "./desk/core/Core.Core.ScanState", "LiftOff detected."));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, "./desk/core/Core.Core.ScanState", "Roll back 2 images."));
    // The lifted frame is dropped, not registered.
    EXPECT_EQ(host.fastTrackStage.tracked, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(host.context.imageQueue.empty());
}

TEST_F(ScanStateTest, BookBorderFrameWithoutMatchLiftsOffAndReportsTheSearch)
{
    startScanning();
    // It takes both for a lift-off: hint kind 1 and a frame that found no match. Frame 2 has both,
    // while frame 1 has the hint but keeps the matching default label 1.
    host.preprocessorStage.hintKinds[2] = 1;
    host.fastTrackStage.labels[2] = 0;
    // A matched frame at the border goes on scanning.
    host.preprocessorStage.hintKinds[1] = 1;
    queueFrames(1, 2);
    pass();
    EXPECT_NE(dynamic_cast<Core::ScanningState*>(host.state.get()), nullptr);
    host.reports.clear();

    pass();
    EXPECT_NE(dynamic_cast<Core::LiftoffState*>(host.state.get()), nullptr);
    EXPECT_EQ(host.reports, std::vector<int>{ScanState::EScanState_Liftoff});
    // The context already shows the search although the current state is liftoff. The one report
    // says liftoff, so this code was set after the switch and without a second one.
    EXPECT_EQ(host.context.scanState.load(), ScanState::EScanState_SearchHotspot);
    EXPECT_EQ(host.rollBacks, 1);
    // The border frame itself was registered before the roll back.
    EXPECT_EQ(host.blenderStage.insertedFrames(), (std::vector<int>{1, 2}));
}

TEST_F(ScanStateTest, LiftoffDropsFramesUntilTheScannerTouchesDown)
{
    startScanning();
    // The state is entered directly, without a lifted frame, so no roll back or leftover frame
    // from a lift-off plays a part.
    host.state->changeState(ScanState::EScanState_Liftoff);
    host.reports.clear();

    queueFrames(1, 2, liftedLabels());
    // The pose label is the default and only the auxiliary label is set, which is enough to keep
    // the scanner in the air.
    Hal::FrameLabels unsettled;
    unsettled.auxLabel = 1;
    host.halStage.frames.push_back(deviceFrame(3, unsettled));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pass(), 0);
    EXPECT_NE(dynamic_cast<Core::LiftoffState*>(host.state.get()), nullptr);
    EXPECT_TRUE(host.context.imageQueue.empty());
    EXPECT_TRUE(host.reports.empty());

    // A frame with default labels is the touch-down. It starts the search, but it is not sent to
    // the blender.
    host.halStage.frames.push_back(deviceFrame(4));
    pass();
    EXPECT_NE(dynamic_cast<Core::SearchHotspotState*>(host.state.get()), nullptr);
    EXPECT_EQ(host.reports, std::vector<int>{ScanState::EScanState_SearchHotspot});
    EXPECT_TRUE(host.blenderStage.commands.empty());
}

TEST_F(ScanStateTest, LiftoffWithNothingToFindTheScannerAgainstEndsTheScan)
{
    startScanning();
    host.state->changeState(ScanState::EScanState_Liftoff);
    host.qualityTrackStage->hotspots = false;
    queueFrames(1, 1);
    boost::optional<Utilities::PoseImage> frame;
    // With a quality track but no hotspots the request returns 3003 and also asks for a stop.
    EXPECT_EQ(host.state->getFrontImage(frame), 3003);
    EXPECT_TRUE(host.stopRequested);

    // The flag is cleared so that the second half proves its own stop. With no quality track at
    // all the return value is 0, and the stop request alone ends the scan.
    host.stopRequested = false;
    host.qualityTrackStage.reset();
    EXPECT_EQ(host.state->getFrontImage(frame), 0);
    EXPECT_TRUE(host.stopRequested);
    // The one queued frame is still there, so neither request fetched from the device.
    EXPECT_EQ(host.halStage.frames.size(), 1u);
}

TEST_F(ScanStateTest, HotspotSearchTrimsAnsweredFramesWhileNoLoopIsClosed)
{
    startScanning();
    queueFrames(1, 3);
    for (int i = 0; i < 3; ++i)
        pass();
    liftOffAndTouchDown();
    const int countedBefore = host.frameCounter;
    // Cleared after the set-up, so that only what the search itself inserts and forwards is
    // compared.
    host.qualityTrackStage->inserts.clear();
    host.halStage.forwarded.clear();

    // Frames 101..104 are queued; the quality track has answered up to 103.
    queueFrames(102, 104);
    for (int i = 0; i < 2; ++i)
        pass();
    // The two passes before this ran with an answer of 0 and dropped nothing, leaving 101, 102 and
    // 103. This pass adds 104 and drops 101 and 102. Frame 103, the last one answered, stays
    // because a loop may still close at it.
    host.qualityTrackStage->lastProcessed = 103;
    pass();

    ASSERT_EQ(host.context.imageQueue.size(), 2u);
    EXPECT_EQ(host.context.imageQueue.front()->frameNumber(), 103);
    EXPECT_EQ(host.context.imageQueue.back()->frameNumber(), 104);
    // Each pass asks where its newest frame belongs.
    std::vector<int> queries;
    for (const ScriptedQualityTrack::Insert& insert : host.qualityTrackStage->inserts) {
        EXPECT_TRUE(insert.hotspotQuery);
        queries.push_back(insert.frame);
    }
    EXPECT_EQ(queries, (std::vector<int>{102, 103, 104}));
    // Three counted passes, two frames dropped unregistered (101 from the
    // touch-down pass was counted there).
    EXPECT_EQ(host.frameCounter, countedBefore + 3 - 2);
    for (const Hal::TrackedPose& pose : host.halStage.forwarded) {
        EXPECT_EQ(pose.firstSampleId, 0);
        // During the search there is no known place to measure from, so each frame goes back with
        // the invalid marker and no predecessor.
        EXPECT_EQ(pose.displacement, Hal::invalidPose);
    }
    EXPECT_TRUE(host.blenderStage.insertedFrames() == (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(ScanStateTest, HotspotSearchResumesScanningWhereTheLoopClosed)
{
    startScanning();
    queueFrames(1, 3);
    for (int i = 0; i < 3; ++i)
        pass();
    liftOffAndTouchDown();
    // Cleared so that the restart frame is the only one that can appear in the list below.
    host.fastTrackStage.tracked.clear();

    queueFrames(102, 103);
    pass();
    // Both answers are set before the pass that fetches 103. The queue then holds 101, 102 and
    // 103, and scanning restarts at 102; the frames on either side of it are discarded.
    host.qualityTrackStage->loopClosed = 102;
    host.qualityTrackStage->lastProcessed = 103;
    pass();

    EXPECT_NE(dynamic_cast<Core::ScanningState*>(host.state.get()), nullptr);
    EXPECT_EQ(host.reports, std::vector<int>{ScanState::EScanState_Scanning});
    EXPECT_TRUE(host.context.imageQueue.empty());
    // Tracking restarts from the frame the loop closed at.
    EXPECT_EQ(host.fastTrackStage.tracked, std::vector<int>{102});
    // One reset comes from the lift-off and one from the return to scanning.
    EXPECT_EQ(host.fastTrackStage.resets, 2);
    EXPECT_EQ(host.blenderStage.insertedFrames(), (std::vector<int>{1, 2, 3, 102}));
    // The search frames are not counted; the restart frame is not either.
    EXPECT_EQ(host.frameCounter, 3);

    // Scanning goes on from there.
    queueFrames(104, 104);
    pass();
    EXPECT_EQ(host.blenderStage.insertedFrames().back(), 104);
}

TEST_F(ScanStateTest, LoopClosedBeforeEveryQueuedFrameCountsAsNoLoop)
{
    startScanning();
    queueFrames(1, 3);
    for (int i = 0; i < 3; ++i)
        pass();
    liftOffAndTouchDown();
    // The answer is not 0, but frame 2 is older than 101, the oldest frame queued, so there is no
    // frame to restart from and the search goes on.
    host.qualityTrackStage->loopClosed = 2;
    queueFrames(102, 102);
    pass();
    EXPECT_NE(dynamic_cast<Core::SearchHotspotState*>(host.state.get()), nullptr);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(ScanStateTest, HotspotSearchKeepsItsNewestFrameWhenAnswersRunAhead)
{
    startScanning();
    liftOffAndTouchDown();
    // Far beyond the queued frames 101 and 102. Trimming by this answer alone would empty the
    // queue, but the newest frame is kept.
    host.qualityTrackStage->lastProcessed = 500;
    queueFrames(102, 102);
    pass();
    ASSERT_EQ(host.context.imageQueue.size(), 1u);
    EXPECT_EQ(host.context.imageQueue.front()->frameNumber(), 102);

    // Again past the newest frame. No new device frame is lined up for this pass, so the search
    // resumes scanning with only frame 102 in its queue.
    host.qualityTrackStage->loopClosed = 400;
    pass();
    EXPECT_NE(dynamic_cast<Core::ScanningState*>(host.state.get()), nullptr);
}

TEST_F(ScanStateTest, LiftedAgainDuringTheSearchReturnsToLiftoff)
{
    startScanning();
    liftOffAndTouchDown();
    // The search watches the labels as well: a lifted frame ends it before a loop is found. The
    // helper cleared the reports, so the liftoff code stands alone.
    host.halStage.frames.push_back(deviceFrame(102, liftedLabels()));
    pass();
    EXPECT_NE(dynamic_cast<Core::LiftoffState*>(host.state.get()), nullptr);
    EXPECT_EQ(host.reports, std::vector<int>{ScanState::EScanState_Liftoff});
}

TEST_F(ScanStateTest, HotspotSearchWithoutQualityTrackEndsTheScan)
{
    startScanning();
    liftOffAndTouchDown();
    // Removed only after the touch-down, because without a quality track the liftoff state would
    // already have ended the scan.
    host.qualityTrackStage.reset();
    queueFrames(102, 102);
    pass();
    EXPECT_TRUE(host.stopRequested);
}

} // namespace
