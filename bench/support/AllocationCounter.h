#pragma once

#include <cstdint>
#include <utility>
#include <vector>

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
// The counts so far by thread id (a thread counts from its first allocation
// while counting was on; start() does not reset them, resetThreadCounts()
// does). Call with counting off: the vector allocates.
void countsByThread(std::vector<std::pair<long, std::uint64_t>>& out);
void resetThreadCounts();
} // namespace allocations
