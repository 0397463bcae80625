/*
 * Tests the queue between a frame producer and its consumer, mainly how it shortens itself by
 * merging frames. A merge adds the motion of both frames to the first sample and keeps the picture
 * of the newer one, so the tests identify pictures by pointer and merges by motion sums. With
 * batch size 0 the queue merges by length and by waiting time; with a larger batch it collects
 * frames aside and releases them folded together. The second constructor argument turns the length
 * and waiting-time merges off. The remaining tests cover timeouts, unblocking and a concurrent
 * run.
 */
#include "SensorTestSupport.h"
#include "testsupport/Eventually.h"

#include <device/queue/ImageQueue.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace Hal;
using sensortest::TestSample;
using Utilities::Types::Basic::SharedIplImage;

namespace {

using namespace std::chrono_literals;

// Frames carry their own picture and a sample whose motion, label and age
// the test chooses; times are the queue clock's milliseconds.
class ImageQueueFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kNowMs = 1700000000000LL;

    // The clock takes microseconds while frame times are in milliseconds, hence the factor. It
    // stays at this instant for the whole test, so frame ages are exact.
    ImageQueueFixture() { clock.setMicroseconds(kNowMs * 1000); }

    // Each frame gets its own 1x1 image. The content does not matter, only the address, which
    // shows whose picture survived a merge.
    static QueuedFrame frame(std::uint64_t timestamp, float motion = 1.0f, std::int32_t label = 0)
    {
        return QueuedFrame(SharedIplImage::create(1, 1, IPL_DEPTH_8U, 1), nullptr, cv::Rect(),
            std::make_shared<TestSample>(timestamp, motion, label), false);
    }
    // A frame that arrived ageMs before now.
    static QueuedFrame aged(std::int64_t ageMs, float motion = 1.0f, std::int32_t label = 0)
    {
        return frame(std::uint64_t(kNowMs - ageMs), motion, label);
    }

    static const TestSample& sampleOf(const QueuedFrame& f)
    {
        // The unchecked cast relies on the frame carrying a TestSample, as the frames built in
        // these tests do; it must not be used on a frame without a sample.
        return static_cast<const TestSample&>(*f.sample());
    }

    // Enqueues a frame of the given motion every ms of arrival time, fresh.
    std::vector<QueuedFrame> fill(ImageQueue& queue, const std::vector<float>& motions)
    {
        std::vector<QueuedFrame> frames;
        for (std::size_t k = 0; k < motions.size(); ++k) {
            // Times at or after the clock's now mean no frame counts as old, which keeps the
            // waiting-time merge out of tests that fill the queue this way.
            frames.push_back(frame(std::uint64_t(kNowMs) + k, motions[k]));
            // The queued frame and the returned copy share one sample, so a merge inside the queue
            // also changes the motion seen through the returned list.
            queue.enqueue(frames.back());
        }
        return frames;
    }

    Utilities::ManualWallClock clock;
};

TEST_F(ImageQueueFixture, TwelfthFrameMergesTheNeighboursWithTheLeastMotion)
{
    ImageQueue queue(0, false, clock);
    // The least motion between neighbours is frame 4's (1.0); frame 8 ties and comes later.
    const auto frames = fill(queue, {5, 5, 5, 5, 1, 5, 5, 5, 1, 5, 5});
    EXPECT_EQ(queue.size(), 11u);
    queue.enqueue(frame(std::uint64_t(kNowMs) + 20));
    EXPECT_EQ(queue.size(), 11u);

    // Taking a frame from 11 merges once more (frames 7 and 8) first.
    std::vector<QueuedFrame> taken;
    // Of 12 frames, one merge on enqueue and one on the first take leave 10. Taken indices
    // therefore trail the original numbers by 1 after frame 4 and by 2 after frame 8: taken[4] is
    // frame 5, taken[7] is frame 9.
    while (auto f = queue.tryDequeue())
        taken.push_back(*f);
    ASSERT_EQ(taken.size(), 10u);
    // Frames 3 and 4 became one: frame 3's sample with both motions, frame 4's picture.
    EXPECT_EQ(taken[3].sample(), frames[3].sample());
    EXPECT_EQ(taken[3].image().get(), frames[4].image().get());
    // 5 from frame 3 plus 1 from frame 4.
    EXPECT_EQ(sampleOf(taken[3]).motion(), 6.0f);
    EXPECT_EQ(sampleOf(taken[3]).mergedIds, std::vector<std::int32_t>{frames[4].sample()->id()});
    EXPECT_EQ(taken[4].sample(), frames[5].sample());
    EXPECT_EQ(taken[6].sample(), frames[7].sample());
    EXPECT_EQ(taken[6].image().get(), frames[8].image().get());
    EXPECT_EQ(taken[7].sample(), frames[9].sample());
}

TEST_F(ImageQueueFixture, NearestMergeOfEqualMotionsTakesTheFirstPair)
{
    ImageQueue::FrameList list;
    // An empty list has no pair to merge, which the return value reports.
    EXPECT_FALSE(ImageQueue::mergeNearestItems(list));
    for (int k = 0; k < 4; ++k)
        list.push_back(frame(std::uint64_t(k), 1.0f, k == 1 ? 3 : 0));
    // Labels are not consulted by the nearest merge.
    EXPECT_TRUE(ImageQueue::mergeNearestItems(list));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(sampleOf(list[0]).motion(), 2.0f);
    // The merged sample takes over label 3 from the second frame, although the first had label 0.
    EXPECT_EQ(list[0].sample()->poseLabel(), 3);
}

TEST_F(ImageQueueFixture, WithoutSizeMergeEveryFrameStays)
{
    ImageQueue queue(0, true, clock);
    fill(queue, std::vector<float>(11, 1.0f));
    queue.enqueue(aged(0));
    EXPECT_EQ(queue.size(), 12u);
    ASSERT_TRUE(queue.tryDequeue());
    // Exactly one frame left the queue, so taking from 12 did not trigger a merge either.
    EXPECT_EQ(queue.size(), 11u);

    // The delay merge is off as well.
    ImageQueue delayed(0, true, clock);
    // 500 ms is well past the waiting limit, so this frame would be merged into its successor if
    // the flag were false.
    const QueuedFrame old = aged(500);
    delayed.enqueue(old);
    delayed.enqueue(aged(0));
    const auto taken = delayed.tryDequeue();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->image().get(), old.image().get());
    EXPECT_FALSE(taken->sample()->isMerged());
}

TEST_F(ImageQueueFixture, OldestFrameWaitingTooLongIsMergedIntoItsSuccessor)
{
    struct Case {
        std::int64_t ageMs;
        std::int32_t firstLabel, secondLabel;
        bool merged;
    };
    // The limit is strict: 201 ms merges, 200 ms does not. A nonzero label on either of the two
    // frames prevents the merge however long the oldest has waited.
    for (const Case& c : {Case{250, 0, 0, true}, Case{250, 3, 0, false}, Case{250, 0, 3, false},
             Case{150, 0, 0, false}, Case{201, 0, 0, true}, Case{200, 0, 0, false}}) {
        SCOPED_TRACE(
            testing::Message() << c.ageMs << " ms, labels " << c.firstLabel << ", " << c.secondLabel);
        ImageQueue queue(0, false, clock);
        const QueuedFrame oldest = aged(c.ageMs, 2.0f, c.firstLabel);
        const QueuedFrame next = aged(100, 3.0f, c.secondLabel);
        queue.enqueue(oldest);
        queue.enqueue(next);
        const auto taken = queue.dequeue(1000);
        ASSERT_TRUE(taken);
        // The sample belongs to the oldest frame in both outcomes, so the picture, the motion (2 +
        // 3 = 5 or 2 alone) and the remaining size tell them apart.
        EXPECT_EQ(taken->sample(), oldest.sample());
        if (c.merged) {
            EXPECT_EQ(taken->image().get(), next.image().get());
            EXPECT_EQ(sampleOf(*taken).motion(), 5.0f);
            EXPECT_EQ(queue.size(), 0u);
        } else {
            EXPECT_EQ(taken->image().get(), oldest.image().get());
            EXPECT_EQ(sampleOf(*taken).motion(), 2.0f);
            EXPECT_EQ(queue.size(), 1u);
        }
    }
    // A lone old frame is simply handed out.
    ImageQueue single(0, false, clock);
    single.enqueue(aged(1000));
    ASSERT_TRUE(single.tryDequeue());
}

TEST_F(ImageQueueFixture, BatchOfOneHandsEveryFrameOverAtOnce)
{
    ImageQueue queue(1, false, clock);
    const auto frames = fill(queue, {1, 2, 3});
    // Each frame completes its own batch, so nothing is held back or folded.
    EXPECT_EQ(queue.size(), 3u);
    for (const QueuedFrame& f : frames) {
        const auto taken = queue.tryDequeue();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->image().get(), f.image().get());
        EXPECT_FALSE(taken->sample()->isMerged());
    }
}

TEST_F(ImageQueueFixture, BatchOfThreeFoldsIntoOneFrameWithTheNewestPictureAndAllMotion)
{
    ImageQueue queue(3, false, clock);
    const QueuedFrame a = frame(100, 1.0f);
    const QueuedFrame b = frame(133, 2.0f);
    const QueuedFrame c = frame(166, 4.0f);
    queue.enqueue(a);
    queue.enqueue(b);
    // An unfinished batch is invisible to the consumer: size() counts the frames ready to take,
    // batchCount() those still being collected.
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(queue.batchCount(), 2);
    queue.enqueue(c);
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.batchCount(), 0);

    // Frames this old are not merged again on the way out: batch mode has no delay merge.
    queue.enqueue(frame(200, 8.0f));
    const auto taken = queue.tryDequeue();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->image().get(), c.image().get());
    EXPECT_EQ(taken->sample(), a.sample());
    // 1 + 2 + 4 = 7. The sample is still a's, but its time has moved forward to that of the newest
    // frame, 166.
    EXPECT_EQ(sampleOf(*taken).motion(), 7.0f);
    EXPECT_EQ(taken->sample()->timestamp(), 166u);
    EXPECT_FALSE(queue.tryDequeue());
}

// Labelled frames cannot be folded, so a full batch may not shrink to one frame. Neighbours that
// are both unlabelled still merge: labels 3, 0, 0 with motions 1, 2, 4 give 1 and 2 + 4 = 6.
TEST_F(ImageQueueFixture, UnmergeableBatchIsHandedOverWithoutHangingTheProducer)
{
    struct Case {
        std::vector<std::int32_t> labels;
        std::vector<float> handedOverMotions;
    };
    for (const Case& c : {Case{{0, 3, 0}, {1, 2, 4}}, Case{{3, 0, 0}, {1, 6}}, Case{{0, 0, 3}, {3, 4}},
             Case{{3, 3, 3}, {1, 2, 4}}}) {
        ImageQueue queue(3, false, clock);
        std::vector<QueuedFrame> frames;
        for (std::size_t k = 0; k < c.labels.size(); ++k)
            frames.push_back(frame(100 + k, float(1 << k), c.labels[k]));

        // The enqueues run on their own thread so that the test can put a time limit on them. The
        // future is declared after the queue and the frames, so its destructor waits for the
        // thread before those are destroyed.
        auto producer = std::async(std::launch::async, [&] {
            for (const QueuedFrame& f : frames)
                queue.enqueue(f);
        });
        ASSERT_EQ(producer.wait_for(5s), std::future_status::ready) << "the producer hangs on the batch";

        std::vector<float> motions;
        while (auto f = queue.tryDequeue())
            motions.push_back(sampleOf(*f).motion());
        EXPECT_EQ(motions, c.handedOverMotions);
        // The count returns to 0 even when the batch could not be folded, so the next frame starts
        // a new one.
        EXPECT_EQ(queue.batchCount(), 0);
    }
}

TEST_F(ImageQueueFixture, BatchCounterBelongsToItsQueue)
{
    auto first = std::make_unique<ImageQueue>(3, false, clock);
    first->enqueue(frame(1));
    first->enqueue(frame(2));
    EXPECT_EQ(first->batchCount(), 2);
    // Clearing drops only the frames ready for the consumer.
    first->clear();
    EXPECT_EQ(first->batchCount(), 2);
    first.reset();

    ImageQueue second(3, false, clock);
    // The new queue starts at 0 although the first was destroyed with two frames pending; a
    // counter shared between queues would complete this batch one frame in.
    EXPECT_EQ(second.batchCount(), 0);
    second.enqueue(frame(3));
    EXPECT_EQ(second.size(), 0u);
    second.enqueue(frame(4));
    second.enqueue(frame(5));
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(ImageQueueFixture, MergeKeepsThePictureOfTheNewerSample)
{
    const QueuedFrame first = frame(500, 1.0f);
    // The second argument is the older one here, so its motion is added but its picture is
    // dropped.
    const QueuedFrame olderSecond = frame(400, 2.0f);
    const QueuedFrame merged = ImageQueue::merge(first, olderSecond);
    EXPECT_EQ(merged.image().get(), first.image().get());
    EXPECT_EQ(merged.sample(), first.sample());
    EXPECT_EQ(sampleOf(merged).motion(), 3.0f);
    // Merging works on the first item's sample in place, so the input frame is changed too.
    EXPECT_TRUE(first.sample()->isMerged());

    // Equal times keep the first item's picture too.
    const QueuedFrame tieFirst = frame(500);
    EXPECT_EQ(ImageQueue::merge(tieFirst, frame(500)).image().get(), tieFirst.image().get());
}

TEST_F(ImageQueueFixture, TimedDequeueWithTimeoutZeroWaitsOneStep)
{
    ImageQueue queue(0, false, clock);
    // Measured with the steady clock because the wait takes real time, which the fixture's fixed
    // clock does not show.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.dequeue(0));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 90ms);
}

TEST_F(ImageQueueFixture, FrameArrivingInTheLastWaitStepIsLeftForTheNextCall)
{
    ImageQueue queue(0, false, clock);
    const QueuedFrame f = aged(0);
    auto producer = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(20ms);
        queue.enqueue(f);
    });
    // The frame arrives about 20 ms into a wait of at least 90 ms, yet the call returns nothing,
    // because the time is used up when the step ends. The frame is not lost; the next call gets
    // it.
    EXPECT_FALSE(queue.dequeue(0));
    // Makes sure the enqueue has finished before the second call looks for the frame.
    producer.wait();
    const auto taken = queue.dequeue(0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->image().get(), f.image().get());
}

TEST_F(ImageQueueFixture, TimedDequeueWakesForAFrame)
{
    ImageQueue queue(0, false, clock);
    const QueuedFrame f = aged(0);
    auto producer = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(20ms);
        queue.enqueue(f);
    });
    const auto taken = queue.dequeue(5000);
    producer.wait();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->image().get(), f.image().get());
}

TEST_F(ImageQueueFixture, UnblockMakesTheNextTimedDequeueReturnNothing)
{
    ImageQueue queue(0, false, clock);
    const QueuedFrame f = aged(0);
    queue.enqueue(f);
    queue.unblock();
    // The unblock is remembered when nobody is waiting and takes precedence over a ready frame.
    // One call consumes it, so the frame is still queued and the next dequeue returns it.
    EXPECT_FALSE(queue.dequeue(5000));
    EXPECT_EQ(queue.size(), 1u);
    const auto taken = queue.dequeue(5000);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->image().get(), f.image().get());

    // A waiting dequeue sees the unblock within a step.
    auto consumer = std::async(std::launch::async, [&] { return queue.dequeue(5000); });
    // Confirms that the consumer is still waiting, so the later return can be put down to the
    // unblock.
    EXPECT_TRUE(testsupport::keepsHolding(
        [&] { return consumer.wait_for(0ms) == std::future_status::timeout; }, 20ms));
    queue.unblock();
    // The 2 s limit is well below the 5 s timeout, so a consumer that merely timed out would fail
    // here.
    ASSERT_EQ(consumer.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(consumer.get());
}

TEST_F(ImageQueueFixture, WaitDequeueFrontBackAndClear)
{
    ImageQueue queue(0, false, clock);
    EXPECT_FALSE(queue.front());
    EXPECT_FALSE(queue.back());
    EXPECT_FALSE(queue.tryDequeue());

    const auto frames = fill(queue, {1, 2, 3});
    EXPECT_EQ(queue.front()->image().get(), frames[0].image().get());
    EXPECT_EQ(queue.back()->image().get(), frames[2].image().get());
    EXPECT_EQ(queue.size(), 3u);
    // waitDequeue has no timeout and returns a frame rather than an optional, so it blocks until
    // there is one. front() and back() above only look, as the unchanged size shows.
    EXPECT_EQ(queue.waitDequeue().image().get(), frames[0].image().get());
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);

    auto consumer = std::async(std::launch::async, [&] { return queue.waitDequeue(); });
    // The frame may arrive before or after the consumer starts waiting; the result is the same
    // either way.
    queue.enqueue(frames[1]);
    ASSERT_EQ(consumer.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(consumer.get().image().get(), frames[1].image().get());
}

TEST_F(ImageQueueFixture, ItemBeforeTheLargestMotion)
{
    ImageQueue::FrameList list;
    EXPECT_FALSE(ImageQueue::itemBeforeLargestMotion(list));
    list.push_back(frame(1, 9.0f));
    // With a single item there is no predecessor, so the item itself is returned.
    EXPECT_EQ(ImageQueue::itemBeforeLargestMotion(list)->image().get(), list[0].image().get());
    for (float motion : {3.0f, 7.0f, 7.0f, 1.0f})
        list.push_back(frame(2, motion));
    // The first 7 follows item 1.
    EXPECT_EQ(ImageQueue::itemBeforeLargestMotion(list)->image().get(), list[1].image().get());
}

TEST_F(ImageQueueFixture, NoMotionIsLostBetweenAFastProducerAndASlowConsumer)
{
    // Size 0 exercises the length and waiting-time merges, size 4 the batches. 400 is a multiple
    // of 4, so no partial batch is left behind to hold back motion.
    for (int batchSize : {0, 4}) {
        SCOPED_TRACE(batchSize);
        ImageQueue queue(batchSize, false);
        constexpr int kFrames = 400;
        auto producer = std::async(std::launch::async, [&] {
            for (int k = 0; k < kFrames; ++k) {
                // No clock is passed to this queue, so the frames carry real system time in
                // milliseconds.
                const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch());
                queue.enqueue(QueuedFrame(SharedIplImage(), nullptr, cv::Rect(),
                    std::make_shared<TestSample>(std::uint64_t(now.count()), 1.0f), false));
            }
        });
        float total = 0.0f;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The loop counts motion rather than frames, since merging makes the number of frames
        // unpredictable. The deadline ends the loop if some motion never arrives.
        while (total < kFrames && std::chrono::steady_clock::now() < deadline) {
            if (auto f = queue.dequeue(200)) {
                total += sampleOf(*f).motion();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        ASSERT_EQ(producer.wait_for(5s), std::future_status::ready);
        // Sums of whole numbers this small are exact in a float, so plain equality is enough.
        EXPECT_EQ(total, float(kFrames));
        EXPECT_EQ(queue.size(), 0u);
    }
}

} // namespace
