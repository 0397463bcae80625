#pragma once

namespace pb_utilities {

// What this processor can run beyond the build's baseline instruction set.
// Kernels with a faster path compile it for that target alone and choose it
// here at run time; each answer is asked of the processor once.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
inline bool cpuHasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

inline bool cpuHasPopcount()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("popcnt") != 0;
    }();
    return has;
}
#else
inline bool cpuHasAvx2()
{
    return false;
}

inline bool cpuHasPopcount()
{
    return false;
}
#endif

} // namespace pb_utilities
