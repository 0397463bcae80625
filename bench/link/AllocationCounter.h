#pragma once

#include <cstdint>

// Counts heap allocations of the whole process (malloc and its relatives,
// and with them operator new) while counting is on.
namespace allocations {
void start();
std::uint64_t stop();
} // namespace allocations
