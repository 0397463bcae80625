#include "frame/HandleBlockAllocator.h"

#include <mutex>
#include <vector>

namespace Utilities::Types::Basic::Detail {

namespace {

// Blocks come from the heap this many at a time: a scan keeps a few handles
// of every frame, and their blocks then cost one allocation per chunk
// instead of one apiece.
constexpr std::size_t kBlocksPerChunk = 256;
// Room of the free list before it must grow (which allocates).
constexpr std::size_t kFreeBlockCapacity = 4096;

struct FreeBlocks {
    FreeBlocks() { blocks.reserve(kFreeBlockCapacity); }
    // Held for a push or a pop only: a few instructions (and the rare chunk).
    std::mutex mutex;
    // Every block ever made lies here while no handle holds it: blocks are
    // parts of chunks and never go back to the heap on their own.
    std::vector<void*> blocks;
    std::size_t made = 0;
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
    std::lock_guard<std::mutex> lock(free.mutex);
    if (free.blocks.empty()) {
        // Room for every block made, so that giving one back never allocates.
        free.blocks.reserve(free.made + kBlocksPerChunk);
        auto* chunk = static_cast<unsigned char*>(::operator new(kBlocksPerChunk* kHandleBlockBytes));
        for (std::size_t i = kBlocksPerChunk; i-- > 0;)
            free.blocks.push_back(chunk + i * kHandleBlockBytes);
        free.made += kBlocksPerChunk;
    }
    void* block = free.blocks.back();
    free.blocks.pop_back();
    return block;
}

void giveBackHandleBlock(void* block) noexcept
{
    FreeBlocks& free = freeBlocks();
    std::lock_guard<std::mutex> lock(free.mutex);
    free.blocks.push_back(block); // within the capacity reserved for every block made
}

} // namespace Utilities::Types::Basic::Detail
