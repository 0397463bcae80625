#include "foundation/util/PopulatePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// Older C library headers lack the name; the kernel has had the call since 5.14.
#if defined(__linux__) && !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23
#endif

namespace pb_utilities {

bool populatePages(void* data, std::size_t bytes)
{
#if defined(__linux__)
    constexpr std::size_t kSmallest = 64 * 1024;
    if (!data || bytes < kSmallest)
        return false;
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Only the pages wholly inside the buffer: the partial ones at its ends
    // may hold the allocator's own bookkeeping.
    const std::uintptr_t start = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(page - 1);
    if (end <= start)
        return false;
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0;
#else
    (void)data;
    (void)bytes;
    return false;
#endif
}

} // namespace pb_utilities
