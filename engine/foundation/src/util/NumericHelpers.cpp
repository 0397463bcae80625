#include "foundation/util/NumericHelpers.h"

#include "veneer/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace pb_utilities {

std::int32_t nextPowerOfTwo(std::int32_t n)
{
    if (n <= 1)
        return 1;
    if (n > (1 << 30))
        throw std::overflow_error("nextPowerOfTwo: no power of two above the size fits an int");
    std::int32_t power = 2;
    while (power < n)
        power <<= 1;
    return power;
}

bool isPowerOfTwo(std::int32_t n)
{
    const auto bits = static_cast<std::uint32_t>(n);
    return bits != 0 && (bits & (bits - 1)) == 0;
}

void interpolate(const std::pair<int, int>& p1, const std::pair<int, int>& p2, int x, int& out)
{
    const auto [x1, y1] = p1;
    const auto [x2, y2] = p2;
    if (x2 == x1)
        throw Exceptions::DivideByZeroException("Interpolation attempted to devide by zero.");
    // Differences in 64 bits: far-apart points must not overflow.
    const double v = y1
        + static_cast<double>(std::int64_t(x) - x1) * static_cast<double>(std::int64_t(y2) - y1)
            / static_cast<double>(std::int64_t(x2) - x1);
    const double rounded = std::floor(v + 0.5);
    out = static_cast<int>(std::clamp(
        rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

double roundToGrid(std::int32_t n, double value)
{
    const double scale = static_cast<double>(static_cast<float>(n) * 10.0f);
    const double y = scale * value;
    double r = std::floor(y);
    if (y - r >= 0.5)
        r = std::ceil(y);
    return r / static_cast<double>(static_cast<std::int64_t>(n) * 10);
}

} // namespace pb_utilities
