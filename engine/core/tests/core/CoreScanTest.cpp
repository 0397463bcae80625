#include "CoreFixture.h"

#include <device/hal/FrameLabels.h>
#include <device/record/HalReplayer.h>
#include <testsupport/RecordingLog.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

using namespace coretest;
using Core::Core;
using ::Core::ScanState;

// Frames for a replayer: 8 x 8 BGRA, lifted off at the given numbers.
Hal::PoseImageList framesLiftedAt(int count, std::vector<int> liftOff)
{
    Hal::PoseImageList frames;
    for (int i = 0; i < count; ++i) {
        Hal::FrameLabels labels;
        labels.hintKind = 0;
        if (std::find(liftOff.begin(), liftOff.end(), i) != liftOff.end()) {
            labels.poseLabel = Hal::FrameLabels::kLiftOffPoseLabel;
        }
        auto image = Utilities::Types::Basic::SharedIplImage::create(8, 8, 8, 4);
        frames.push_back(std::make_shared<Utilities::PoseImage>(Hal::makePoseImage(
            image, Utilities::Types::Basic::CovPose(), i + 1, std::uint64_t(i + 1), labels, nullptr)));
    }
    return frames;
}

// The chain replays the frames instead of the dummy's, without pacing.
void replayThrough(ScriptedFactory& factory, const Hal::PoseImageList& frames)
{
    factory.wrapHal = [frames](std::shared_ptr<Hal::HalAbstract>) {
        auto replayer = std::make_shared<Hal::HalReplayer>(std::make_shared<CountingHal>(), frames);
        replayer->setSpeed(100);
        replayer->play();
        return replayer;
    };
}

TEST_F(CoreTest, aScanPullsFramesThroughTheChainUntilStopped)
{
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);
    EXPECT_EQ(core.getCoreState(), Core::EState_Running);
    ASSERT_TRUE(factory->blender->waitForInserted(5));
    EXPECT_TRUE(core.isLoopRunning(nullptr));

    EXPECT_EQ(core.stop(), 0);
    EXPECT_EQ(core.getCoreState(), Core::EState_Standby);
    int lastError = -1;
    EXPECT_FALSE(core.isLoopRunning(&lastError));
    EXPECT_EQ(lastError, 0);
    EXPECT_GE(factory->preprocessor->m_processed.load(), 5);
    EXPECT_GE(core.getFrameCounter(), 5);
    const int counted = core.getFrameCounter();
    EXPECT_TRUE(reports.waitFor(ScanState::EScanState_Off));
    EXPECT_TRUE(reports.contains(ScanState::EScanState_Scanning));

    // A scan leaves the live image until a reset asks for it.
    ASSERT_EQ(core.reset(false), 0);
    EXPECT_EQ(factory->blender->resets(), 0);
    EXPECT_EQ(core.getFrameCounter(), 0);
    // The stopped scan's count outlives the reset that comes before its
    // page is handed over.
    EXPECT_EQ(core.getScanFrameCount(), counted);
    ASSERT_EQ(core.reset(true), 0);
    EXPECT_EQ(factory->blender->resets(), 1);
    EXPECT_GE(factory->fastTrack->m_resets, 2);
}

TEST_F(CoreTest, aLivePreviewTurnsIntoAScanWithoutARestart)
{
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(true), 0);
    EXPECT_TRUE(testsupport::eventually([&] { return factory->preprocessor->m_processed.load() >= 5; }));
    EXPECT_EQ(factory->blender->inserted(), 0);
    EXPECT_EQ(core.getFrameCounter(), 0);

    EXPECT_EQ(core.start(false), 0);
    EXPECT_TRUE(factory->blender->waitForInserted(3));
    EXPECT_EQ(core.stop(), 0);
}

TEST_F(CoreTest, theLoopEndsByItselfWhenTheDeviceHasNoMoreFrames)
{
    replayThrough(*factory, framesLiftedAt(4, {}));
    ASSERT_EQ(initializeScripted(), 0);
    testsupport::RecordingLog log;
    ASSERT_EQ(core.start(false), 0);
    ASSERT_TRUE(waitForLoopEnd(core));

    int lastError = 0;
    EXPECT_FALSE(core.isLoopRunning(&lastError));
    EXPECT_EQ(lastError, Codes::HAL_NO_MORE_IMAGES_ERROR);
    // The loop tells why it ended, as a full buffer: no preview draw needed.
    EXPECT_TRUE(reports.waitFor(ScanState::EScanState_BufferFull));
    EXPECT_EQ(factory->blender->inserted(), 4);
    // The state machine stops the core once it sees the loop has ended.
    EXPECT_EQ(core.getCoreState(), Core::EState_Running);
    EXPECT_EQ(core.stop(), 0);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, "./desk/core/Core", "getFrontImage returned error 3006"));
}

// A lift-off takes the tilted frames back; without a quality track there is
// nothing to find the page again with, so the scan ends.
TEST_F(CoreTest, aLiftOffRollsBackThroughTheTimeMachine)
{
    replayThrough(*factory, framesLiftedAt(8, {5}));
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);
    ASSERT_TRUE(waitForLoopEnd(core));

    EXPECT_EQ(factory->blender->inserted(), 5);
    EXPECT_EQ(factory->blender->removals(), std::vector<int>{2});
    EXPECT_EQ(factory->fastTrack->m_frames.size(), 0U);
    EXPECT_TRUE(reports.contains(ScanState::EScanState_Liftoff));
    int lastError = -1;
    core.isLoopRunning(&lastError);
    EXPECT_EQ(lastError, 0);
    EXPECT_EQ(core.stop(), 0);
}

TEST_F(CoreTest, aLostConnectionEndsTheScanWithATimeout)
{
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);
    ASSERT_TRUE(factory->blender->waitForInserted(1));
    EXPECT_EQ(core.setConnectionLost(true), 0);
    ASSERT_TRUE(waitForLoopEnd(core));
    int lastError = 0;
    core.isLoopRunning(&lastError);
    EXPECT_EQ(lastError, Codes::CORE_IMAGE_TIMEOUT);
    EXPECT_TRUE(reports.waitFor(ScanState::EScanState_ConnectionLost));
    EXPECT_FALSE(reports.contains(ScanState::EScanState_BufferFull));
    EXPECT_EQ(core.stop(), 0);
    core.clearConnectionLost();
}

TEST_F(CoreTest, aLowFrameRateIsReported)
{
    struct SlowHal : Hal::HalDummy {
        SlowHal()
            : Hal::HalDummy(8, 8)
        {
        }
        double getFrameRate() override { return 11.0; }
    };
    factory->wrapHal = [](std::shared_ptr<Hal::HalAbstract>) { return std::make_shared<SlowHal>(); };
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);
    EXPECT_TRUE(reports.waitFor(ScanState::EScanState_LowFrameRate));
    EXPECT_EQ(core.stop(), 0);
}

TEST(CoreSubsampling, factorByResolutionAndTable)
{
    struct Case {
        int resolution;
        bool fixed;
        float expected;
    };
    const double om = 1.2;
    for (const Case& c : {Case{300, false, 1.4142135f}, Case{300, true, 1.4142135f},
             Case{400, true, 1.4142135f}, Case{400, false, 1.1f * 1.2f}, Case{320, false, 1.4142135f * 1.2f},
             Case{200, true, 2.0f}, Case{200, false, 2.4f}, Case{100, true, 3.0f}, Case{100, false, 4.8f}}) {
        EXPECT_FLOAT_EQ(Core::subsamplingFactorFor(c.resolution, c.fixed, om), c.expected)
            << c.resolution << (c.fixed ? " fixed" : " scaled");
    }
}

} // namespace

namespace {

class CountingKeepAwake : public ::Core::KeepAwakeAbstract {
public:
    void nudge() override { ++nudges; }
    std::atomic<int> nudges{0};
};

// While a scan runs the computer is kept awake every ten seconds.
TEST_F(CoreTest, aRunningScanKeepsTheComputerAwake)
{
    auto keepAwake = std::make_shared<CountingKeepAwake>();
    core.setKeepAwake(keepAwake);
    // Each reading of the clock is a second later.
    clock.stepEveryReading(std::chrono::milliseconds(1000));
    core.setClock(&clock);
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);
    EXPECT_TRUE(testsupport::eventually([&] { return keepAwake->nudges >= 2; }));
    EXPECT_EQ(core.stop(), 0);
}

// OpenCV's thread count is one setting of the whole process, and changing it
// while another thread is inside OpenCV's pool crashes the pool: scans must
// leave it alone while the rest of the program (the views, the output) goes
// on using OpenCV.
TEST_F(CoreTest, scansStartAndStopWhileOtherThreadsWorkInOpenCv)
{
    struct Other {
        std::atomic<bool> done{false};
        std::thread thread{[this] {
            const cv::Mat source(1024, 1024, CV_8UC4, cv::Scalar(10, 20, 30, 255));
            cv::Mat shrunk;
            while (!done)
                cv::resize(source, shrunk, cv::Size(700, 700));
        }};
        ~Other()
        {
            done = true;
            thread.join();
        }
    } other;
    ASSERT_EQ(initializeScripted(), 0);
    for (int scan = 0; scan < 200; ++scan) {
        ASSERT_EQ(core.start(false), 0);
        ASSERT_TRUE(factory->blender->waitForInserted(1));
        ASSERT_EQ(core.stop(), 0);
        ASSERT_EQ(core.reset(true), 0);
    }
}

} // namespace
