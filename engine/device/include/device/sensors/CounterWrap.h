#pragma once

#include <cstdint>

namespace Hal {

// Differences of the scanner's wrapping motion counters, taken along the
// shorter way around the wrap. A jump of exactly half the range reads as the
// negated half range: +32768 gives -32768 and -32768 gives +32768.

// Both values are read as signed 16-bit numbers (their low 16 bits).
inline std::int32_t wrappedDifference16(std::int32_t previous, std::int32_t current)
{
    const std::int32_t d = std::int32_t(std::int16_t(std::uint16_t(current)))
        - std::int32_t(std::int16_t(std::uint16_t(previous)));
    const std::int32_t other = d > 0 ? d - 65536 : d + 65536;
    return (d < 0 ? -d : d) < (other < 0 ? -other : other) ? d : other;
}

// Both values are read as unsigned 8-bit numbers.
inline std::int32_t wrappedDifference8(std::uint8_t previous, std::uint8_t current)
{
    const std::int32_t d = std::int32_t(current) - std::int32_t(previous);
    const std::int32_t other = d > 0 ? d - 256 : d + 256;
    return (d < 0 ? -d : d) < (other < 0 ? -other : other) ? d : other;
}

} // namespace Hal
