#include "foundation/util/MallocArenas.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pb_utilities {

bool limitMallocArenas(int arenas)
{
#if defined(__GLIBC__)
    if (arenas < 1 || std::getenv("MALLOC_ARENA_MAX") != nullptr)
        return false;
    return mallopt(M_ARENA_MAX, arenas) == 1;
#else
    (void)arenas;
    return false;
#endif
}

bool releaseFreedMemory()
{
#if defined(__GLIBC__)
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

} // namespace pb_utilities
