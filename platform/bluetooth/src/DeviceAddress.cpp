/*
 * Converts device addresses between text and six bytes, the first field going to byte 0. Parsing
 * accepts either letter case and one or two hex digits per field, while formatting gives one form,
 * lower case with hyphens, so a round trip brings variants to the same text.
 */
#include "bluetooth/DeviceAddress.h"

#include <cctype>
#include <cstdio>

namespace bluetooth {

std::optional<DeviceAddress> parseDeviceAddress(const std::string& text)
{
    DeviceAddress address{};
    std::size_t pos = 0;
    char separator = 0;
    for (int field = 0; field < 6; ++field) {
        if (field > 0) {
            if (pos >= text.size() || (text[pos] != '-' && text[pos] != ':'))
                return std::nullopt;
            // The first separator binds the rest: 00-1b:dc-0f-22-ab is refused at the colon.
            if (separator == 0)
                separator = text[pos];
            else if (text[pos] != separator)
                return std::nullopt;
            ++pos;
        }
        int value = 0;
        int digits = 0;
        // Stopping at two digits keeps the value within a byte; a third digit is left over and
        // fails the next check.
        while (pos < text.size() && digits < 2 && std::isxdigit(static_cast<unsigned char>(text[pos]))) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
            value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
            ++digits;
            ++pos;
        }
        if (digits == 0)
            return std::nullopt;
        address[static_cast<std::size_t>(field)] = static_cast<std::uint8_t>(value);
    }
    if (pos != text.size())
        return std::nullopt;
    return address;
}

std::string formatDeviceAddress(const DeviceAddress& a)
{
    // Twelve digits, five hyphens and the terminating null make 18.
    char text[18];
    std::snprintf(text, sizeof text, "%02x-%02x-%02x-%02x-%02x-%02x", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
}

} // namespace bluetooth
