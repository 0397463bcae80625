#include "render/blend/CommandQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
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

} // namespace
