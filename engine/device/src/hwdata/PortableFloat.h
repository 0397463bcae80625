#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// Bit patterns and message texts of floating-point values in the portable
// archive form.
namespace hwdata {

// The IEEE 754 bits of a value as the archive stores them: every NaN becomes
// the one positive canonical NaN, so sign and payload are not kept.
inline std::uint32_t portableFloatBits(float value)
{
    if (std::isnan(value))
        return 0x7FFFFFFFu;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline std::uint64_t portableFloatBits(double value)
{
    if (std::isnan(value))
        return 0x7FFFFFFFFFFFFFFFull;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline std::string floatValueText(double value, int significantDigits)
{
    const char* sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return std::string(sign) + "nan";
    if (std::isinf(value))
        return std::string(sign) + "inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", significantDigits, value);
    return text;
}

inline std::string floatValueText(float value)
{
    return floatValueText(static_cast<double>(value), 9);
}
inline std::string floatValueText(double value)
{
    return floatValueText(value, 17);
}

} // namespace hwdata
