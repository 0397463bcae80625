#include "HalTestSupport.h"

#include <device/record/HalReplayer.h>

#include <veneer/ErrorCodes.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace Hal;
using haltest::frame;
using haltest::motion;
namespace codes = pb_utilities::ErrorCodes;

namespace {

constexpr std::chrono::milliseconds kSettle(50);

PoseImageList threeFrames()
{
    PoseImageList frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(std::make_shared<Utilities::PoseImage>(frame(motion(0.001 * i, 0, 0), 10 + i)));
    return frames;
}

// A pipeline image of another kind than a pose image.
class OtherImage : public Utilities::PipelineImage {
public:
    void frameKindHook() override { }
};

struct Replay {
    explicit Replay(Utilities::WallClock& clock, PoseImageList list = threeFrames())
        : device(std::make_shared<haltest::ScriptedHal>())
        , frames(std::move(list))
        , replayer(device, frames, clock)
    {
    }

    int next(ImageSlot& slot) { return replayer.getFrontImage(slot, false, true); }

    std::shared_ptr<haltest::ScriptedHal> device;
    PoseImageList frames;
    HalReplayer replayer;
};

} // namespace

TEST(HalReplayer, ReplaysTheFramesInOrderThenReportsTheEnd)
{
    Utilities::ManualWallClock clock;
    Replay r(clock);
    ImageSlot slot;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(r.next(slot), 0);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->frameNumber(), 10 + i);
        EXPECT_EQ(slot->pose(), r.frames[i]->pose());
    }
    // The end leaves the slot as it was and does not pace.
    const std::int64_t slept = clock.sleptMicroseconds();
    EXPECT_EQ(r.next(slot), codes::HAL_NO_MORE_IMAGES_ERROR);
    EXPECT_EQ(r.next(slot), codes::HAL_NO_MORE_IMAGES_ERROR);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->frameNumber(), 12);
    EXPECT_EQ(clock.sleptMicroseconds(), slept);
    EXPECT_EQ(r.device->requests, 0);

    EXPECT_EQ(r.replayer.clearImageQueue(), 0);
    EXPECT_EQ(r.device->clears, 1);
    ASSERT_EQ(r.next(slot), 0);
    EXPECT_EQ(slot->frameNumber(), 10);
}

TEST(HalReplayer, PacesOneDelayPerFrame)
{
    Utilities::ManualWallClock clock;
    Replay r(clock);
    ImageSlot slot;
    r.next(slot);
    r.next(slot);
    EXPECT_EQ(clock.sleptMicroseconds(), 2 * HalReplayer::kDelayMs * 1000);
    r.replayer.setSpeed(100);
    r.next(slot);
    EXPECT_EQ(clock.sleptMicroseconds(), 2 * HalReplayer::kDelayMs * 1000);
}

TEST(HalReplayer, HandedOutFramesShareThePixelsOfTheList)
{
    Utilities::ManualWallClock clock;
    Replay r(clock);
    ImageSlot slot;
    r.next(slot);
    EXPECT_EQ(slot->image().get(), r.frames[0]->image().get());
    slot->image().image().mat().setTo(cv::Scalar::all(99));
    r.replayer.clearImageQueue();
    ImageSlot again;
    r.next(again);
    EXPECT_EQ(again->image().image().mat().at<cv::Vec4b>(0, 0), cv::Vec4b(99, 99, 99, 99));
}

TEST(HalReplayer, RefusesEntriesThatAreNoPoseImages)
{
    const std::shared_ptr<HalAbstract> device = std::make_shared<haltest::ScriptedHal>();
    for (const auto& entry : {std::shared_ptr<Utilities::PipelineImage>(),
             std::shared_ptr<Utilities::PipelineImage>(std::make_shared<OtherImage>())}) {
        try {
            HalReplayer(device, Utilities::RecorderAbstract::PipelineImageList{entry});
            FAIL();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(
                e.what(), "static_pointer_cast error: HalReplayer was build with a wrong image type!");
        }
    }
}

TEST(HalReplayer, AnEmptyListEndsAtOnce)
{
    Utilities::ManualWallClock clock;
    Replay r(clock, {});
    ImageSlot slot;
    EXPECT_EQ(r.next(slot), codes::HAL_NO_MORE_IMAGES_ERROR);
    r.replayer.clearImageQueue();
    EXPECT_EQ(r.next(slot), codes::HAL_NO_MORE_IMAGES_ERROR);
    EXPECT_EQ(clock.sleepCount(), 0);
}

TEST(HalReplayer, PausedReplayWaitsAndAStepReleasesExactlyOneFrame)
{
    Utilities::ManualWallClock clock;
    Replay r(clock);
    r.replayer.pause();
    auto request = [&r] {
        return std::async(std::launch::async, [&r] {
            ImageSlot slot;
            r.next(slot);
            return slot ? slot->frameNumber() : -1;
        });
    };
    auto first = request();
    EXPECT_EQ(first.wait_for(kSettle), std::future_status::timeout);
    r.replayer.step(1);
    ASSERT_EQ(first.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(first.get(), 10);

    auto second = request();
    EXPECT_EQ(second.wait_for(kSettle), std::future_status::timeout);
    r.replayer.play();
    ASSERT_EQ(second.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(second.get(), 11);
}

TEST(HalReplayer, AStopReleasesAPausedOrPacingRequestWithoutAFrame)
{
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused);
        // The system clock: at speed 0 the pacing waits a second per frame.
        Replay r(Utilities::WallClock::system());
        if (paused)
            r.replayer.pause();
        else
            r.replayer.setSpeed(0);
        auto waiting = std::async(std::launch::async, [&r] {
            ImageSlot slot = frame(motion(0, 0, 0), 77);
            const int result = r.next(slot);
            return std::make_pair(result, static_cast<bool>(slot));
        });
        EXPECT_EQ(waiting.wait_for(kSettle), std::future_status::timeout);
        EXPECT_EQ(r.replayer.requestStop(), 0);
        // A pacing that ran its full second would deliver the frame instead.
        ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(waiting.get(), std::make_pair(static_cast<int>(codes::HAL_STOP_REQUESTED), false));
        EXPECT_EQ(r.device->stops, 1);

        // Stopped until the next run; the frame was not used up.
        ImageSlot slot;
        EXPECT_EQ(r.next(slot), codes::HAL_STOP_REQUESTED);
        r.replayer.setSpeed(100);
        r.replayer.play();
        EXPECT_EQ(r.replayer.startVideo(), 0);
        ASSERT_EQ(r.next(slot), 0);
        EXPECT_EQ(slot->frameNumber(), 10);
    }
}
