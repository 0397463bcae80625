#include "BlendTestFrames.h"

#include "render/blend/CommandQueue.h"
#include "testsupport/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

rendering::Command commandFor(std::int32_t id)
{
    rendering::Command command;
    command.kind = rendering::Command::EType_Remove;
    command.id = id;
    return command;
}

TEST(CommandQueue, DrainAppliesInOrderTakesWhatIsPostedMeanwhileAndSkipsAFailingCommand)
{
    rendering::CommandQueue queue;
    for (std::int32_t id : {1, 2, 3})
        queue.push(commandFor(id));

    std::vector<std::int32_t> applied;
    queue.drain("test", [&](const rendering::Command& command) {
        applied.push_back(command.id);
        if (command.id == 1)
            queue.push(commandFor(4)); // as a producer thread may while the queue drains
        if (command.id == 2)
            throw std::runtime_error("no texture");
    });
    EXPECT_EQ(applied, (std::vector<std::int32_t>{1, 2, 3, 4}));

    applied.clear();
    queue.drain("test", [&](const rendering::Command& command) { applied.push_back(command.id); });
    EXPECT_TRUE(applied.empty()) << "each command is applied once";
}

TEST(CommandQueue, ClearDropsWhatIsQueued)
{
    rendering::CommandQueue queue;
    queue.push(commandFor(1));
    queue.clear();
    queue.push(commandFor(2));
    std::vector<std::int32_t> applied;
    queue.drain("test", [&](const rendering::Command& command) { applied.push_back(command.id); });
    EXPECT_EQ(applied, (std::vector<std::int32_t>{2}));
}

rendering::Command insertOf(std::int32_t id)
{
    rendering::Command command;
    command.kind = rendering::Command::EType_InsertImage;
    command.id = id;
    command.image = blendtest::frame(4, 4, {1, 2, 3, 255}, 0.001, id);
    return command;
}

TEST(CommandQueue, AFramesPixelsAreLetGoOnceItIsAppliedNotAfterItsBatch)
{
    rendering::CommandQueue queue;
    std::vector<blendtest::ImageWithTransform> frames;
    for (std::int32_t id : {1, 2, 3}) {
        const rendering::Command command = insertOf(id);
        frames.push_back(command.image);
        queue.push(command);
    }
    std::vector<long> heldBefore;
    queue.drain("test", [&](const rendering::Command& command) {
        // The frames before this one: only the test's own handle is left.
        for (std::int32_t id = 1; id < command.id; ++id)
            EXPECT_EQ(frames[std::size_t(id - 1)].useCount(), 1) << "frame " << id << " at " << command.id;
        heldBefore.push_back(command.image.useCount());
        if (command.id == 2)
            throw std::runtime_error("no texture"); // a failed one is let go as well
    });
    EXPECT_EQ(heldBefore, (std::vector<long>{2, 2, 2})) << "each is held while it is applied";
    for (const auto& frame : frames)
        EXPECT_EQ(frame.useCount(), 1);
}

// A producer posts frames faster than the drawing thread applies them: while
// the queue drains, no more than kMostWaitingFrames wait to be applied.
TEST(CommandQueue, WhileItDrainsAProducerWaitsForRoomForItsFrames)
{
    constexpr std::size_t kMost = rendering::CommandQueue::kMostWaitingFrames;
    constexpr std::size_t kFrames = 3 * kMost;
    rendering::CommandQueue queue;
    queue.push(insertOf(0));
    std::atomic<std::size_t> posted{1};
    std::thread producer;
    std::size_t applied = 0;
    std::vector<std::int32_t> order;
    queue.drain("test", [&](const rendering::Command& command) {
        if (command.id == 0) // once the drain is under way
            producer = std::thread([&] {
                for (std::size_t id = 1; id < kFrames; ++id) {
                    queue.push(insertOf(std::int32_t(id)));
                    ++posted;
                }
            });
        // The producer goes as far as it is let, then waits for this frame.
        const std::size_t reach = std::min(kFrames, applied + kMost);
        ASSERT_TRUE(testsupport::eventually([&] { return posted >= reach; }));
        EXPECT_EQ(posted.load(), reach) << "posted past the room at frame " << command.id;
        order.push_back(command.id);
        ++applied;
    });
    producer.join();
    // Between drains nothing waits: frames posted then are taken by the next.
    queue.drain("test", [&](const rendering::Command& command) { order.push_back(command.id); });
    ASSERT_EQ(order.size(), kFrames);
    for (std::size_t i = 0; i < kFrames; ++i)
        EXPECT_EQ(order[i], std::int32_t(i));
}

TEST(CommandQueue, NoDrainUnderWayNoWaitAndTheDrawingThreadItselfNeverWaits)
{
    constexpr std::size_t kMost = rendering::CommandQueue::kMostWaitingFrames;
    rendering::CommandQueue queue;
    for (std::size_t id = 0; id < 2 * kMost; ++id)
        queue.push(insertOf(std::int32_t(id)));
    std::size_t applied = 0;
    queue.drain("test", [&](const rendering::Command& command) {
        if (command.id == 0) // as the blender may from within a drain
            for (std::size_t id = 2 * kMost; id < 3 * kMost; ++id)
                queue.push(insertOf(std::int32_t(id)));
        ++applied;
    });
    EXPECT_EQ(applied, 3 * kMost);
}

} // namespace
