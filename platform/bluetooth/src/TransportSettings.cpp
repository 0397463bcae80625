/*
 * Holds the process-wide transport settings and uses them to choose a transport for an address.
 * Settings are copied in and out under a mutex, so a caller works on a consistent snapshot. An
 * address whose first three bytes equal the simulator prefix goes to a local socket, named after
 * its last three bytes; other valid addresses go to Bluetooth.
 */
#include "bluetooth/TransportSettings.h"

#include "bluetooth/BluetoothStreamHelper.h"
#include "bluetooth/LocalStreamTransport.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace bluetooth {

namespace {
std::mutex& settingsLock()
{
    static std::mutex lock;
    return lock;
}
TransportSettings& current()
{
    static TransportSettings settings;
    return settings;
}
} // namespace

TransportSettings transportSettings()
{
    std::lock_guard<std::mutex> lock(settingsLock());
    return current();
}

void setTransportSettings(const TransportSettings& settings)
{
    std::lock_guard<std::mutex> lock(settingsLock());
    current() = settings;
}

bool isSimulatorAddress(const DeviceAddress& address, const TransportSettings& settings)
{
    return address[0] == settings.simulatorPrefix[0] && address[1] == settings.simulatorPrefix[1]
        && address[2] == settings.simulatorPrefix[2];
}

// Returns an empty path when neither the settings nor XDG_RUNTIME_DIR name a folder;
// LocalStreamTransport reports that as ENOENT.
std::filesystem::path simulatorSocketPath(const DeviceAddress& address, const TransportSettings& settings)
{
    std::filesystem::path folder = settings.socketFolder;
    if (folder.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == 0)
            return {};
        folder = std::filesystem::path(runtime) / "quillpad";
    }
    // The name takes 23 characters and a null, so it fits.
    char name[32];
    std::snprintf(name, sizeof name, "scanner-sim-%02x%02x%02x.sock", address[3], address[4], address[5]);
    return folder / name;
}

// Only the low 24 bits of the serial are used: 0x0a0b0c gives the bytes 0a, 0b, 0c, and serials
// that differ only above them share one address.
DeviceAddress simulatorAddress(std::uint32_t serial, const TransportSettings& settings)
{
    return {settings.simulatorPrefix[0], settings.simulatorPrefix[1], settings.simulatorPrefix[2],
        static_cast<std::uint8_t>(serial >> 16), static_cast<std::uint8_t>(serial >> 8),
        static_cast<std::uint8_t>(serial)};
}

// The transport is returned unopened; text that does not parse gives a null pointer, which callers
// must check.
std::unique_ptr<SerialTransport> makeTransport(const std::string& address)
{
    const auto parsed = parseDeviceAddress(address);
    if (!parsed)
        return nullptr;
    if (isSimulatorAddress(*parsed, transportSettings()))
        return std::make_unique<LocalStreamTransport>();
    return std::make_unique<BluetoothStreamHelper>();
}

} // namespace bluetooth
