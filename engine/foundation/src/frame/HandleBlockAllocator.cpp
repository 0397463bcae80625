#include "frame/HandleBlockAllocator.h"

#include <mutex>
#include <vector>

namespace Utilities::Types::Basic::Detail {

namespace {

// Enough for every frame handle alive in a scan; beyond it, blocks come
// from and go back to the heap.
constexpr std::size_t kFreeBlockCapacity = 4096;

struct FreeBlocks {
    FreeBlocks() { blocks.reserve(kFreeBlockCapacity); }
    // Held for a push or a pop only: a few instructions.
    std::mutex mutex;
    std::vector<void*> blocks;
};

FreeBlocks& freeBlocks()
{
    // Never destroyed: handles dropped during static destruction still give
    // their blocks back here.
    static FreeBlocks* blocks = new FreeBlocks;
    return *blocks;
}

} // namespace

void* takeHandleBlock()
{
    FreeBlocks& free = freeBlocks();
    {
        std::lock_guard<std::mutex> lock(free.mutex);
        if (!free.blocks.empty()) {
            void* block = free.blocks.back();
            free.blocks.pop_back();
            return block;
        }
    }
    return ::operator new(kHandleBlockBytes);
}

void giveBackHandleBlock(void* block) noexcept
{
    FreeBlocks& free = freeBlocks();
    {
        std::lock_guard<std::mutex> lock(free.mutex);
        if (free.blocks.size() < kFreeBlockCapacity) {
            free.blocks.push_back(block); // within the reserved capacity: no allocation
            return;
        }
    }
    ::operator delete(block);
}

} // namespace Utilities::Types::Basic::Detail
