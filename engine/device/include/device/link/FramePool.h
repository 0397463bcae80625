#pragma once

#include "device/link/LinkTypes.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace device::link {

class FramePool;

enum ESlotStatus {
    ESlotStatus_Free = 0,
    ESlotStatus_Filling = 1,
    ESlotStatus_Complete = 2,
    ESlotStatus_Published = 3
};

struct frame_slot {
    frame_slot* next = nullptr;
    frame_slot* prev = nullptr;
    FramePool* owner = nullptr;
    frame_slot* producer_df = nullptr; // consumer slot: the producer slot it refers to
    int references = 0; // producer slot: consumer slots referring to it
    int status = ESlotStatus_Free;
    std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::uint32_t flags = 0;
    std::uint32_t value = 0;
    t_frame_info info{};
};

// Put flags.
enum EPutFlag : std::uint32_t {
    EPutFlag_NewFrame = 0x01,
    EPutFlag_Complete = 0x02,
    EPutFlag_Restart = 0x04, // with NewFrame: drop the unfinished frame, mark the new one
    EPutFlag_Mark = 0x08, // with NewFrame: mark the new frame
};

// Fixed slots between the stream thread, which assembles frames piece by
// piece in a producer pool, and consumer pools, whose slots only refer to a
// producer slot: publishing hands a reference to every consumer without
// copying, and a producer slot is free again once every consumer let go.
// Both sides block: the producer for a free slot, a consumer for a ready
// one. abort() ends every wait, so a session can always stop.
class FramePool {
public:
    FramePool() = default;
    ~FramePool();
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    // 0, or -1 when the slots cannot be made. `dataSize` 0 makes a consumer
    // pool. Slot buffers carry zeroed room for the decoder's read-ahead.
    int init(std::size_t dataSize, int count);
    void destroy();
    // 0, or -1 when the pool has as many consumers as it can hold.
    int addConsumer(FramePool* consumer);
    int removeConsumer(FramePool* consumer);

    // 0; -4 the newest slot is not being filled; -5 the bytes do not fit;
    // -6 no slot to append to; -7 aborted while waiting.
    int put(const std::uint8_t* bytes, std::size_t length, std::uint32_t flags, std::uint32_t value,
        const t_frame_info* info);
    // Consumer: the oldest queued slot, waiting up to `timeout` for one;
    // null on time-out or abort. The slot stays queued until release().
    const frame_slot* waitFront(std::chrono::milliseconds timeout);
    // 0, or -1 when the queue is empty.
    int release();
    void drain();

    // Wakes every waiter of this pool and fails all later waits.
    void abort();
    void resetAbort();
    bool aborted() const;

    std::size_t dataSize() const { return m_dataSize; }
    int count() const { return static_cast<int>(m_slots.size()); }
    int inUse() const;
    int queued() const;

    static constexpr std::size_t kPadding = 64; // zeroed bytes after a frame's data

private:
    frame_slot* takeFreeSlot(std::unique_lock<std::mutex>& lock);
    void append(frame_slot* slot);
    int publish(frame_slot* slot);
    void reclaim();
    void unlinkFront();

    std::size_t m_dataSize = 0;
    std::vector<frame_slot> m_slots;
    std::unique_ptr<std::uint8_t[]> m_storage;
    int m_inUse = 0;
    frame_slot* m_head = nullptr;
    frame_slot* m_tail = nullptr;
    mutable std::mutex m_lock;
    std::condition_variable m_ready;
    std::condition_variable m_free;
    static constexpr std::size_t kMaxConsumers = 4;
    std::array<FramePool*, kMaxConsumers> m_consumers{}; // newest first
    std::size_t m_consumerCount = 0;
    bool m_aborted = false;
};

} // namespace device::link
