/*
 * Defines malloc and its relatives for the whole program, so that a call passes through note()
 * before glibc's own allocator does the work. While start() has counting switched on, note() adds
 * to one process-wide count and to the calling thread's slot; stop() switches it off and returns
 * the former. Calls are counted, not bytes. The memory still comes from glibc, so its own free
 * takes it back.
 */
#include "AllocationCounter.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

// glibc's own entry points, which the definitions below stand in front of.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
// Constant-initialised, so these are valid even for allocations made before main runs.
std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_count{0};

// Per-thread counts in fixed slots, claimed by a thread's first counted
// allocation: nothing here may allocate.
constexpr int kSlots = 512;
struct Slot {
    std::atomic<long> thread{0};
    std::atomic<std::uint64_t> count{0};
};
Slot g_slots[kSlots];
std::atomic<int> g_slotsUsed{0};
thread_local Slot* t_slot = nullptr;

inline void note()
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (!t_slot) {
        // The index keeps rising past the table's end: with 512 slots taken, the next thread gets
        // index 512, keeps a null t_slot and shows only in the process-wide count. That is why the
        // readers below clamp g_slotsUsed to kSlots.
        const int index = g_slotsUsed.fetch_add(1, std::memory_order_relaxed);
        if (index >= kSlots)
            return;
        t_slot = &g_slots[index];
        t_slot->thread.store(static_cast<long>(syscall(SYS_gettid)), std::memory_order_relaxed);
    }
    t_slot->count.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace allocations {
void start()
{
    // Zero first, then switch on: the other way round, another thread's allocation in between
    // would be counted and then wiped.
    g_count = 0;
    g_counting = true;
}

std::uint64_t stop()
{
    g_counting = false;
    return g_count.load();
}

std::uint64_t count()
{
    return g_count.load(std::memory_order_relaxed);
}

void countsByThread(std::vector<std::pair<long, std::uint64_t>>& out)
{
    out.clear();
    const int used = std::min(g_slotsUsed.load(), kSlots);
    for (int i = 0; i < used; ++i)
        out.emplace_back(g_slots[i].thread.load(), g_slots[i].count.load());
}

void resetThreadCounts()
{
    const int used = std::min(g_slotsUsed.load(), kSlots);
    for (int i = 0; i < used; ++i)
        g_slots[i].count = 0;
}
} // namespace allocations

extern "C" {
void* malloc(std::size_t size)
{
    note();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    note();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size)
{
    note();
    return __libc_realloc(pointer, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    note();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr)
        return 12; // ENOMEM
    *out = pointer;
    return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}
}
