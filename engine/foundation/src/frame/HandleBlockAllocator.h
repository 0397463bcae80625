#pragma once

#include <cstddef>
#include <new>

namespace Utilities::Types::Basic::Detail {

// Every frame handle needs a shared-ownership block. Frames come at video
// rate, so these blocks are recycled through a free list instead of
// the heap; only a burst beyond the list's capacity reaches the heap.
constexpr std::size_t kHandleBlockBytes = 64;

void* takeHandleBlock();
void giveBackHandleBlock(void* block) noexcept;

template <typename T> struct HandleBlockAllocator {
    using value_type = T;

    HandleBlockAllocator() noexcept = default;
    template <typename U> HandleBlockAllocator(const HandleBlockAllocator<U>&) noexcept { }

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t), "handle blocks are max_align_t aligned");
        if (n * sizeof(T) > kHandleBlockBytes)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(takeHandleBlock());
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) > kHandleBlockBytes)
            ::operator delete(p);
        else
            giveBackHandleBlock(p);
    }

    template <typename U> bool operator==(const HandleBlockAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!=(const HandleBlockAllocator<U>&) const noexcept { return false; }
};

} // namespace Utilities::Types::Basic::Detail
