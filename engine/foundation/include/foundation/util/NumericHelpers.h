#pragma once

#include <cstdint>
#include <utility>

namespace pb_utilities {

// The smallest power of two not below n; 1 for n <= 1. Meant for image sizes:
// above 2^30 no power of two fits an int, and std::overflow_error is raised.
std::int32_t nextPowerOfTwo(std::int32_t n);

// Exactly one of the 32 bits set (the most negative value included).
bool isPowerOfTwo(std::int32_t n);

// y of the line through p1 and p2 at x, rounded half up, written to out.
// Points with the same abscissa raise DivideByZeroException and leave out
// untouched.
void interpolate(const std::pair<int, int>& p1, const std::pair<int, int>& p2, int x, int& out);

// value rounded to the nearest multiple of 1 / (10 n), halves upwards.
double roundToGrid(std::int32_t n, double value);

} // namespace pb_utilities
