#include "foundation/util/NumericHelpers.h"

#include <cmath>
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
