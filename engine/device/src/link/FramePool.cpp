#include "device/link/FramePool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace device::link {

FramePool::~FramePool()
{
    destroy();
}

int FramePool::init(std::size_t dataSize, int count)
{
    destroy();
    try {
        m_slots.assign(static_cast<std::size_t>(std::max(count, 0)), frame_slot{});
        if (dataSize > 0) {
            const std::size_t stride = dataSize + kPadding;
            m_storage.reset(new std::uint8_t[stride * m_slots.size()]());
            for (std::size_t i = 0; i < m_slots.size(); ++i)
                m_slots[i].data = m_storage.get() + i * stride;
        }
    } catch (const std::bad_alloc&) {
        m_slots.clear();
        m_storage.reset();
        return -1;
    }
    for (auto& slot : m_slots)
        slot.owner = this;
    m_dataSize = dataSize;
    m_inUse = 0;
    m_head = m_tail = nullptr;
    m_aborted = false;
    return 0;
}

void FramePool::destroy()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_slots.clear();
    m_storage.reset();
    m_consumerCount = 0;
    m_head = m_tail = nullptr;
    m_inUse = 0;
    m_dataSize = 0;
}

int FramePool::addConsumer(FramePool* consumer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_consumerCount == kMaxConsumers)
        return -1;
    std::move_backward(m_consumers.begin(),
        m_consumers.begin() + static_cast<std::ptrdiff_t>(m_consumerCount),
        m_consumers.begin() + static_cast<std::ptrdiff_t>(m_consumerCount) + 1);
    m_consumers[0] = consumer;
    ++m_consumerCount;
    return 0;
}

int FramePool::removeConsumer(FramePool* consumer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto end = m_consumers.begin() + static_cast<std::ptrdiff_t>(m_consumerCount);
    const auto found = std::find(m_consumers.begin(), end, consumer);
    if (found == end)
        return -1;
    std::move(found + 1, end, found);
    --m_consumerCount;
    return 0;
}

void FramePool::abort()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_aborted = true;
    m_ready.notify_all();
    m_free.notify_all();
}

void FramePool::resetAbort()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_aborted = false;
}

bool FramePool::aborted() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_aborted;
}

int FramePool::inUse() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_inUse;
}

int FramePool::queued() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    int n = 0;
    for (const frame_slot* s = m_head; s != nullptr; s = s->next)
        ++n;
    return n;
}

frame_slot* FramePool::takeFreeSlot(std::unique_lock<std::mutex>& lock)
{
    while (true) {
        if (m_aborted)
            return nullptr;
        for (auto& slot : m_slots) {
            if (slot.status == ESlotStatus_Free) {
                slot.flags = 0;
                slot.length = 0;
                slot.references = 0;
                slot.producer_df = nullptr;
                slot.next = slot.prev = nullptr;
                slot.status = ESlotStatus_Filling;
                ++m_inUse;
                return &slot;
            }
        }
        m_free.wait(lock);
    }
}

void FramePool::append(frame_slot* slot)
{
    // Under m_lock.
    slot->prev = m_tail;
    slot->next = nullptr;
    if (m_tail != nullptr)
        m_tail->next = slot;
    else
        m_head = slot;
    m_tail = slot;
    m_ready.notify_all();
}

void FramePool::unlinkFront()
{
    // Under m_lock.
    frame_slot* slot = m_head;
    m_head = slot->next;
    if (m_head != nullptr)
        m_head->prev = nullptr;
    else
        m_tail = nullptr;
    slot->next = slot->prev = nullptr;
    slot->status = ESlotStatus_Free;
    --m_inUse;
    m_free.notify_all();
}

void FramePool::reclaim()
{
    // Under m_lock. Only the front is ever reclaimed, so a slot still
    // referenced holds back the reuse of every newer one.
    while (m_head != nullptr && m_head->status == ESlotStatus_Published && m_head->references == 0)
        unlinkFront();
}

int FramePool::publish(frame_slot* slot)
{
    std::array<FramePool*, kMaxConsumers> consumers;
    std::size_t consumerCount;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        consumers = m_consumers;
        consumerCount = m_consumerCount;
    }
    for (std::size_t c = 0; c < consumerCount; ++c) {
        FramePool* consumer = consumers[c];
        frame_slot* ref;
        {
            std::unique_lock<std::mutex> lock(consumer->m_lock);
            ref = consumer->takeFreeSlot(lock);
        }
        if (ref == nullptr)
            return -7;
        ref->data = slot->data;
        ref->length = slot->length;
        ref->flags = slot->flags;
        ref->value = slot->value;
        ref->info = slot->info;
        ref->producer_df = slot;
        ref->status = ESlotStatus_Complete;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ++slot->references;
        }
        std::lock_guard<std::mutex> lock(consumer->m_lock);
        consumer->append(ref);
    }
    std::lock_guard<std::mutex> lock(m_lock);
    slot->status = ESlotStatus_Published;
    reclaim();
    return 0;
}

int FramePool::put(const std::uint8_t* bytes, std::size_t length, std::uint32_t flags, std::uint32_t value,
    const t_frame_info* info)
{
    if (flags & EPutFlag_NewFrame) {
        frame_slot* fresh;
        frame_slot* previous = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            fresh = takeFreeSlot(lock);
            if (fresh == nullptr)
                return -7;
            if (m_tail != nullptr && m_tail->status == ESlotStatus_Filling) {
                if (flags & EPutFlag_Restart)
                    m_tail->length = 0;
                m_tail->status = ESlotStatus_Complete;
                previous = m_tail;
            }
        }
        if (previous != nullptr && publish(previous) != 0) {
            std::lock_guard<std::mutex> lock(m_lock);
            fresh->status = ESlotStatus_Free;
            --m_inUse;
            m_free.notify_all();
            return -7;
        }
        fresh->flags = flags & (EPutFlag_Restart | EPutFlag_Mark);
        fresh->value = value;
        if (info != nullptr)
            fresh->info = *info;
        else
            std::memset(&fresh->info, 0, sizeof fresh->info);
        std::lock_guard<std::mutex> lock(m_lock);
        append(fresh);
    }
    frame_slot* newest;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        newest = m_tail;
        if (newest == nullptr)
            return -6;
        if (newest->status != ESlotStatus_Filling)
            return -4;
        if (newest->length + length > m_dataSize)
            return -5;
    }
    // Only the producer writes a filling slot.
    if (length > 0) {
        std::memcpy(newest->data + newest->length, bytes, length);
        newest->length += length;
        std::memset(newest->data + newest->length, 0, kPadding);
    }
    if (flags & EPutFlag_Complete) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            newest->status = ESlotStatus_Complete;
        }
        return publish(newest);
    }
    return 0;
}

const frame_slot* FramePool::waitFront(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_ready.wait_for(lock, timeout, [this] { return m_aborted || m_head != nullptr; });
    if (m_aborted)
        return nullptr;
    return m_head;
}

int FramePool::release()
{
    frame_slot* producerSlot;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_head == nullptr)
            return -1;
        producerSlot = m_head->producer_df;
    }
    if (producerSlot != nullptr) {
        FramePool* producer = producerSlot->owner;
        std::lock_guard<std::mutex> lock(producer->m_lock);
        --producerSlot->references;
        producer->reclaim();
    }
    std::lock_guard<std::mutex> lock(m_lock);
    unlinkFront();
    return 0;
}

void FramePool::drain()
{
    while (release() == 0) { }
}

} // namespace device::link
