#pragma once

#include <cstdint>

// Counts heap allocations of the whole process (malloc and its relatives,
// and with them operator new) while counting is on.
//
// Link the object library bench_allocations into a benchmark to use it.
namespace allocations {
// Resets the count to zero and starts counting.
void start();
// Stops counting and returns the count.
std::uint64_t stop();
// The count so far, counting on.
std::uint64_t count();
} // namespace allocations
