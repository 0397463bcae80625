#pragma once

#include "bluetooth/DeviceAddress.h"
#include "bluetooth/SerialTransport.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace bluetooth {

// Which transport a scanner address selects. Addresses whose first three
// bytes are the simulator prefix (a locally administered range no real
// scanner uses) name a scanner simulator listening on a local socket in the
// socket folder; every other address is a real scanner over RFCOMM.
struct TransportSettings {
    std::array<std::uint8_t, 3> simulatorPrefix{{0x02, 0x51, 0x50}};
    // Folder of the simulators' sockets. Empty: $XDG_RUNTIME_DIR/quillpad
    // when the variable is set; otherwise no simulator can be reached.
    std::filesystem::path socketFolder;
};

TransportSettings transportSettings();
void setTransportSettings(const TransportSettings& settings);

bool isSimulatorAddress(const DeviceAddress& address, const TransportSettings& settings);
// The socket a simulator with this address listens on; empty when the
// settings give no socket folder.
std::filesystem::path simulatorSocketPath(const DeviceAddress& address, const TransportSettings& settings);
// A simulator address with the given last three bytes.
DeviceAddress simulatorAddress(std::uint32_t serial, const TransportSettings& settings);

// A closed transport for the address text (RFCOMM or local socket), or null
// when the text is no device address.
std::unique_ptr<SerialTransport> makeTransport(const std::string& address);

} // namespace bluetooth
