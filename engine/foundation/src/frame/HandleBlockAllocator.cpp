#include "frame/HandleBlockAllocator.h"

#include <boost/lockfree/stack.hpp>

namespace Utilities::Types::Basic::Detail {

namespace {

using FreeBlocks = boost::lockfree::stack<void*, boost::lockfree::capacity<4096>>;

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
    void* block = nullptr;
    if (freeBlocks().pop(block))
        return block;
    return ::operator new(kHandleBlockBytes);
}

void giveBackHandleBlock(void* block) noexcept
{
    if (!freeBlocks().bounded_push(block))
        ::operator delete(block);
}

} // namespace Utilities::Types::Basic::Detail
