/*
 * Checks which fields the command factories fill from their payload, and that a command points at
 * the caller's own shared object, not a copy of it.
 */
#include "render/blend/Command.h"

#include <gtest/gtest.h>

using rendering::Command;

TEST(CommandTest, PoseBatchTakesIdAndTagOfItsFirstUpdate)
{
    auto updates = boost::make_shared<Command::PoseUpdates>();
    updates->push_back({4, 1.0, 2.0, 0.5, 7});
    updates->push_back({9, 3.0, 4.0, 0.25, 8});

    const Command command = Command::poseUpdateBatch(updates);

    EXPECT_EQ(command.kind, Command::EType_UpdatePoses);
    EXPECT_EQ(command.id, 4);
    EXPECT_EQ(command.tag, 7);
    EXPECT_TRUE(command.image.isEmpty());
    EXPECT_FALSE(command.highlightIds);
    // Copies in the queue share the batch rather than duplicating it.
    const Command queued = command;
    EXPECT_EQ(queued.poseUpdates.get(), updates.get());
}

TEST(CommandTest, EmptyOrMissingPoseBatchHasIdMinusOne)
{
    // An empty vector and a null pointer are both tried. Neither has a first update to read, so
    // the id falls back to -1 and the tag to 0, while the kind still says pose batch.
    for (const auto& updates :
        {boost::make_shared<Command::PoseUpdates>(), boost::shared_ptr<Command::PoseUpdates>()}) {
        const Command command = Command::poseUpdateBatch(updates);
        EXPECT_EQ(command.kind, Command::EType_UpdatePoses);
        EXPECT_EQ(command.id, -1);
        EXPECT_EQ(command.tag, 0);
    }
}

TEST(CommandTest, HighlightSetIsShared)
{
    auto ids = boost::make_shared<Command::HighlightIds>(Command::HighlightIds{3, 5});
    const Command command = Command::highlight(ids);
    EXPECT_EQ(command.kind, Command::EType_Highlight);
    EXPECT_EQ(command.id, 0);
    EXPECT_EQ(command.highlightIds.get(), ids.get());
    EXPECT_FALSE(command.poseUpdates);
}
