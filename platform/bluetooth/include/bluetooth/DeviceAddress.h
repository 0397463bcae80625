#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace bluetooth {

// A Bluetooth device address, first field first as written.
using DeviceAddress = std::array<std::uint8_t, 6>;

// Parses six hexadecimal fields of one or two digits separated by '-' or ':'
// ("00-1b-dc-0f-22-ab", "00:1B:DC:0F:22:AB"). Anything else is refused.
std::optional<DeviceAddress> parseDeviceAddress(const std::string& text);

// "00-1b-dc-0f-22-ab": the form the session layer passes around.
std::string formatDeviceAddress(const DeviceAddress& address);

} // namespace bluetooth
