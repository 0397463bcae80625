#include "device/link/FramePool.h"
#include "testsupport/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace device::link {

namespace {
using namespace std::chrono_literals;

const std::uint8_t kBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

struct PoolFixture : ::testing::Test {
    PoolFixture()
    {
        producer.init(16, 3);
        consumer.init(0, 3);
        producer.addConsumer(&consumer);
    }
    FramePool producer;
    FramePool consumer;
};
} // namespace

TEST_F(PoolFixture, AssemblesPiecesAndPublishesWhenTheNextFrameStarts)
{
    t_frame_info info{{0, 0, 0, 0, 4, 5, 6}};
    EXPECT_EQ(producer.put(kBytes, 3, EPutFlag_NewFrame | EPutFlag_Restart, 9, &info), 0);
    EXPECT_EQ(producer.put(kBytes + 3, 2, 0, 0, nullptr), 0);
    EXPECT_EQ(consumer.waitFront(0ms), nullptr);
    EXPECT_EQ(producer.put(kBytes, 1, EPutFlag_NewFrame, 0, nullptr), 0);
    const frame_slot* slot = consumer.waitFront(0ms);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->length, 5u);
    EXPECT_EQ(slot->flags, EPutFlag_Restart);
    EXPECT_EQ(slot->value, 9u);
    EXPECT_EQ(slot->info.words[4], 4u);
    EXPECT_EQ(slot->data[4], 5);
    EXPECT_EQ(slot->data[5], 0); // zeroed room after the data for the decoder
    EXPECT_NE(slot->producer_df, nullptr);
    EXPECT_EQ(consumer.release(), 0);
    EXPECT_EQ(consumer.release(), -1);
}

TEST_F(PoolFixture, RefusesPiecesWithoutAFrameOrBeyondItsRoom)
{
    EXPECT_EQ(producer.put(kBytes, 1, 0, 0, nullptr), -6);
    EXPECT_EQ(producer.put(kBytes, 8, EPutFlag_NewFrame, 0, nullptr), 0);
    EXPECT_EQ(producer.put(kBytes, 8, 0, 0, nullptr), 0);
    EXPECT_EQ(producer.put(kBytes, 1, 0, 0, nullptr), -5); // 17 > 16
    EXPECT_EQ(producer.put(nullptr, 0, EPutFlag_Complete, 0, nullptr), 0);
    const frame_slot* slot = consumer.waitFront(0ms);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->length, 16u); // the refused piece left the frame as it was
    EXPECT_EQ(producer.put(kBytes, 1, 0, 0, nullptr), -4); // completed frame
}

TEST_F(PoolFixture, ARestartDropsTheHalfFilledFrame)
{
    producer.put(kBytes, 4, EPutFlag_NewFrame, 0, nullptr);
    producer.put(kBytes, 2, EPutFlag_NewFrame | EPutFlag_Restart, 0, nullptr);
    const frame_slot* slot = consumer.waitFront(0ms);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->length, 0u);
}

TEST(FramePool, WithoutConsumersAFrameIsReclaimedAtOnce)
{
    FramePool pool;
    pool.init(16, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pool.put(kBytes, 2, EPutFlag_NewFrame | EPutFlag_Complete, 0, nullptr), 0);
    EXPECT_EQ(pool.inUse(), 0);
    FramePool stranger;
    EXPECT_EQ(pool.removeConsumer(&stranger), -1);
    EXPECT_EQ(pool.addConsumer(&stranger), 0); // the lock was left free
}

TEST_F(PoolFixture, TheProducerBlocksWhileEverySlotIsHeldAndGoesOnOnARelease)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(producer.put(kBytes, 1, EPutFlag_NewFrame | EPutFlag_Complete, 0, nullptr), 0);
    std::atomic<bool> done{false};
    std::thread fourth([&] {
        EXPECT_EQ(producer.put(kBytes, 1, EPutFlag_NewFrame | EPutFlag_Complete, 0, nullptr), 0);
        done = true;
    });
    EXPECT_TRUE(testsupport::keepsHolding([&] { return !done; }, 50ms)) << "put into a full pool";
    EXPECT_EQ(consumer.release(), 0);
    fourth.join();
    EXPECT_TRUE(done);
}

TEST_F(PoolFixture, TheConsumerBlocksUntilAFrameIsPublished)
{
    std::atomic<const frame_slot*> got{nullptr};
    std::thread waiter([&] { got = consumer.waitFront(5s); });
    EXPECT_TRUE(testsupport::keepsHolding([&] { return got.load() == nullptr; }, 50ms));
    producer.put(kBytes, 2, EPutFlag_NewFrame | EPutFlag_Complete, 0, nullptr);
    waiter.join();
    ASSERT_NE(got.load(), nullptr);
    EXPECT_EQ(got.load()->length, 2u);
}

TEST_F(PoolFixture, AbortEndsTheWaitsOfBothSides)
{
    for (int i = 0; i < 3; ++i)
        producer.put(kBytes, 1, EPutFlag_NewFrame | EPutFlag_Complete, 0, nullptr);
    FramePool idle;
    idle.init(0, 1);
    std::atomic<int> put{1};
    std::atomic<bool> waited{false};
    std::thread blockedProducer([&] { put = producer.put(kBytes, 1, EPutFlag_NewFrame, 0, nullptr); });
    std::thread blockedConsumer([&] { waited = idle.waitFront(10s) == nullptr; });
    std::this_thread::sleep_for(30ms);
    producer.abort();
    idle.abort();
    blockedProducer.join();
    blockedConsumer.join();
    EXPECT_EQ(put, -7);
    EXPECT_TRUE(waited);
}

} // namespace device::link
