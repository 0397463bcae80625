/*
 * Exercises the locked queue in its FIFO and ring-buffer forms, then the notifying queue built
 * around a bindable push function. Single-threaded cases check order, capacity and copying; the
 * threaded ones run blocking calls on other threads and end by joining them or getting their
 * futures, so a lost wake-up shows as a hang rather than a failed expectation. Those cases hold
 * whichever thread happens to run first.
 */
#include "foundation/threading/LockedQueue.h"
#include "foundation/threading/NotifyQueue.h"

#include <gtest/gtest.h>

#include <boost/signals2/signal.hpp>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

using Fifo = LockedQueue<std::string>;
using Ring = LockedQueue<std::string, boost::circular_buffer<std::string>>;

namespace {
// Pops from the front until an empty optional comes back, so the result is in queue order and the
// queue is left empty. A size check has to come before it.
template <typename Queue> std::vector<std::string> drain(Queue& queue)
{
    std::vector<std::string> items;
    while (auto item = queue.tryPopFront())
        items.push_back(*item);
    return items;
}
} // namespace

TEST(LockedQueue, EmptyQueueGivesNothingAndStaysEmpty)
{
    Fifo queue;
    EXPECT_FALSE(queue.tryPopFront());
    EXPECT_FALSE(queue.tryPopBack());
    EXPECT_FALSE(queue.tryFront());
    EXPECT_FALSE(queue.tryBack());
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.size(), 0u);
}

TEST(LockedQueue, TakesAndPeeksFromBothEnds)
{
    Fifo queue(5); // the count means nothing to a FIFO
    EXPECT_TRUE(queue.empty());
    for (const char* item : {"a", "b", "c", "d"})
        queue.push(item);
    EXPECT_EQ(*queue.tryFront(), "a");
    EXPECT_EQ(*queue.tryBack(), "d");
    EXPECT_EQ(queue.size(), 4u);
    EXPECT_EQ(*queue.tryPopBack(), "d");
    EXPECT_EQ(*queue.tryPopFront(), "a");
    // Only "b" and "c" are left here, so the blocking takes return at once. With an empty queue
    // they would hang this single-threaded test.
    EXPECT_EQ(queue.waitPopBack(), "c");
    EXPECT_EQ(queue.waitPopFront(), "b");
    EXPECT_TRUE(queue.empty());
}

TEST(LockedQueue, RingBufferKeepsTheNewestItemsInOrder)
{
    // Each row is capacity, items pushed, items kept. With capacity 3, pushing A to D drops A and
    // leaves B, C, D; capacity 0 accepts the push but keeps nothing.
    const std::vector<std::tuple<std::size_t, std::vector<std::string>, std::vector<std::string>>> cases = {
        {1, {"A", "B"}, {"B"}},
        {3, {"A", "B", "C", "D"}, {"B", "C", "D"}},
        {3, {"A", "B"}, {"A", "B"}},
        {0, {"A"}, {}},
    };
    for (const auto& [capacity, pushed, kept] : cases) {
        Ring queue(capacity);
        for (const std::string& item : pushed)
            queue.push(item);
        EXPECT_EQ(queue.size(), kept.size()) << capacity;
        EXPECT_EQ(drain(queue), kept) << capacity;
    }
}

TEST(LockedQueue, CopyHasItsOwnItems)
{
    Ring source(2);
    source.push("x");
    source.push("y");
    Ring copy(source);
    // The copy takes over the capacity of 2 as well as the items, so "z" pushes out "x" in the
    // copy while the source still holds "x" and "y".
    copy.push("z");
    EXPECT_EQ(drain(copy), (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(drain(source), (std::vector<std::string>{"x", "y"}));
}

TEST(LockedQueue, ClearEmptiesTheQueue)
{
    Fifo queue;
    queue.push("a");
    queue.push("b");
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_TRUE(queue.empty());
}

TEST(LockedQueue, TimedTakeGivesUpAfterTheTimeout)
{
    Fifo queue;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.timedPopFront(boost::posix_time::milliseconds(30)));
    // The bound is one millisecond below the timeout, which leaves room for rounding between the
    // two clocks.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(29));
}

TEST(LockedQueue, TimedTakeReturnsWhatIsPushedMeanwhile)
{
    Fifo queue;
    // The push may land before or after the take starts waiting, and both orders must give the
    // item. The 30 seconds only bound a failing run.
    auto taken
        = std::async(std::launch::async, [&] { return queue.timedPopFront(boost::posix_time::seconds(30)); });
    queue.push("pushed");
    const boost::optional<std::string> item = taken.get();
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, "pushed");
}

TEST(LockedQueue, BlockingTakesReturnPushedItems)
{
    Fifo queue;
    auto front = std::async(std::launch::async, [&] { return queue.waitPopFront(); });
    queue.push("first");
    EXPECT_EQ(front.get(), "first");

    auto back = std::async(std::launch::async, [&] { return queue.waitPopBack(); });
    queue.push("second");
    EXPECT_EQ(back.get(), "second");
}

TEST(LockedQueue, WaitUntilEmptyWakesWhenTheQueueDrains)
{
    Fifo queue;
    for (const char* item : {"a", "b", "c"})
        queue.push(item);
    // The waiter needs no item itself: it returns once the taker's three pops match the three
    // pushes.
    auto drained = std::async(std::launch::async, [&] { queue.waitUntilEmpty(); });
    auto taker = std::async(std::launch::async, [&] {
        for (int i = 0; i < 3; ++i)
            queue.waitPopFront();
    });
    taker.get();
    drained.get();
    EXPECT_TRUE(queue.empty());

    queue.push("d");
    auto cleared = std::async(std::launch::async, [&] { queue.waitUntilEmpty(); });
    // Clearing must wake the waiter just as popping does, or the get() below would never return.
    queue.clear();
    cleared.get();
}

TEST(LockedQueue, ManyProducersAndConsumersLoseNothing)
{
    LockedQueue<int> queue;
    constexpr int kProducers = 4;
    constexpr int kItems = 2000;
    std::atomic<long> sum{0};
    std::vector<std::thread> consumers;
    for (int c = 0; c < 2; ++c)
        consumers.emplace_back([&] {
            // A negative item ends the loop and is not added to the sum.
            for (int item; (item = queue.waitPopFront()) >= 0;)
                sum += item;
        });
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&] {
            for (int i = 1; i <= kItems; ++i)
                queue.push(i);
        });
    for (std::thread& producer : producers)
        producer.join();
    // One end marker per consumer, pushed after the producers have joined, so both markers sit
    // behind every number in the FIFO. A consumer stops at its first marker and leaves the other
    // one for its peer.
    queue.push(-1);
    queue.push(-1);
    for (std::thread& consumer : consumers)
        consumer.join();
    // 4 * 2000 * 2001 / 2 = 8004000; a lost or doubled item would shift the sum.
    EXPECT_EQ(sum.load(), long(kProducers) * kItems * (kItems + 1) / 2);
}

TEST(NotifyQueue, UnboundCallStoresNothing)
{
    core::NotifyQueue<int, false> queue;
    // With no push function set, the call operator drops the item, whereas push() stores it
    // directly.
    queue(1);
    EXPECT_TRUE(queue.empty());
    queue.push(2);
    EXPECT_EQ(queue.size(), 1u);
}

TEST(NotifyQueue, LatestOnlyQueueHoldsOneItem)
{
    core::NotifyQueue<int, true> queue(1);
    queue.push(1);
    queue.push(2);
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(*queue.tryPopFront(), 2);
}

TEST(NotifyQueue, CopyFeedsTheSourceQueueAlsoAsASignalSlot)
{
    core::NotifyQueue<int, false> source;
    // The function refers to source itself, and the copy carries it along. Calling the copy
    // therefore fills source and leaves the copy empty, so source must outlive its copies.
    source.setPushFunction([&source](const int& item) { source.push(item); });
    core::NotifyQueue<int, false> copy(source);

    copy(7);
    EXPECT_EQ(source.size(), 1u);
    EXPECT_TRUE(copy.empty());

    boost::signals2::signal<void(const int&)> tasks;
    // The signal stores its own copy of the slot, and that copy still feeds source: 7 from the
    // direct call, then 8 and 9.
    tasks.connect(copy);
    tasks(8);
    tasks(9);
    EXPECT_EQ(source.size(), 3u);
    EXPECT_EQ(*source.tryBack(), 9);
}
