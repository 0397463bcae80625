#pragma once

#include "device/queue/QueuedFrame.h"

#include <foundation/timing/WallClock.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace Hal {

// Hands frames from the decode thread (one producer) to the engine (one
// consumer). When the engine falls behind, neighbouring frames are merged
// instead of dropped: the merged frame keeps the newer picture and the sum of
// both samples' motion.
//
// - Size merge: with more than 10 frames waiting, the neighbours with the
//   least motion between them are merged (on enqueue and on dequeue).
// - Delay merge: when the oldest frame has waited more than 200 ms, it is
//   merged into its successor as the consumer takes it, if both samples carry
//   usable motion (poseLabel 0).
// - Batch mode (batchSize N > 0) lowers the frame rate: every N frames that
//   arrive are folded into one before the consumer sees them; the size and
//   delay merges are off. A frame whose motion is not usable is not folded:
//   it is handed over on its own, between the folded runs before and after it.
// noSizeMerge turns the size and delay merges off without batch mode.
//
// Merging changes the older frame's sample in place. Items are kept in
// vectors that keep their capacity, so a steady stream allocates nothing.
class ImageQueue {
public:
    using FrameList = std::vector<QueuedFrame>;

    static constexpr std::size_t kSizeMergeLimit = 10;
    static constexpr std::uint64_t kDelayMergeMs = 200;
    // Steps of a timed wait; an unblock is seen within one step.
    static constexpr int kWaitStepMs = 100;

    // The clock gives the present for the delay merge, in the samples' time
    // (milliseconds since the epoch).
    ImageQueue(
        int batchSize, bool noSizeMerge, const Utilities::WallClock& clock = Utilities::WallClock::system());
    ~ImageQueue();
    ImageQueue(const ImageQueue&) = delete;
    ImageQueue& operator=(const ImageQueue&) = delete;

    void enqueue(const QueuedFrame& frame);

    // The oldest frame, or nothing when none waits.
    std::optional<QueuedFrame> tryDequeue();
    // Waits in 100-ms steps until a frame arrives; gives up, returning
    // nothing, at the first step that ends after timeoutMs (even if a frame
    // arrived in that step: the next call returns it). Returns nothing at
    // once after unblock(), even with frames waiting; every call clears the
    // unblock.
    std::optional<QueuedFrame> dequeue(const int& timeoutMs);
    // Waits without time-out, and without regard to unblock().
    QueuedFrame waitDequeue();

    // Copies of the oldest and newest frames, left in the queue.
    std::optional<QueuedFrame> front() const;
    std::optional<QueuedFrame> back() const;

    // Drops the frames waiting for the consumer; a batch being collected stays.
    void clear();
    // Makes a running or the next timed dequeue return nothing.
    void unblock();
    // Frames waiting for the consumer.
    std::size_t size() const;

    int batchSize() const { return m_batchSize; }
    // Frames of the batch being collected.
    int batchCount() const { return m_batchCount; }

    // older's sample takes newer's motion; the result has the picture of the
    // item whose sample is newer (older's on a tie) and older's sample.
    static QueuedFrame merge(const QueuedFrame& older, const QueuedFrame& newer);
    // Merges the two first items when both samples have poseLabel 0; false
    // when nothing was merged.
    static bool mergeFirstItems(FrameList& list);
    // Merges the neighbours whose second item has the least motion (the
    // earliest such pair); false with fewer than two items.
    static bool mergeNearestItems(FrameList& list);
    // The item before the largest motion; the first item with fewer than two.
    static std::optional<QueuedFrame> itemBeforeLargestMotion(const FrameList& list);

private:
    // Under the lock: the dequeue merges, then the oldest item out.
    QueuedFrame takeOldestLocked();
    void handBatchOver();

    FrameList m_items;
    FrameList m_batch; // the producer's alone
    mutable std::mutex m_mutex;
    std::condition_variable m_notEmpty;
    const int m_batchSize;
    const bool m_noSizeMerge;
    std::atomic<bool> m_unblocked{false};
    int m_batchCount = 0; // the producer's alone
    const Utilities::WallClock& m_clock;
};

} // namespace Hal
