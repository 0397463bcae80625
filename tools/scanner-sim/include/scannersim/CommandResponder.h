#pragma once

#include "scannersim/DeviceMemory.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace scannersim {

struct Region {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0; // 0: the whole frame
    std::uint32_t height = 0;
};

// The scanner's answer to binary commands: registers, sensor settings, the
// sensor window, value queries, device memory and the firmware upgrade.
// Every acknowledgement is magic 0xFFFFFF01, the command id, the answer
// type (0 status, 1 value, 2 data), three zero bytes, the value and data.
class CommandResponder {
public:
    struct Settings {
        std::int32_t firmwareVersion = 430;
        std::int32_t upgradedFirmwareVersion = 486;
        std::uint32_t deviceValue = 0x51500001;
        // Sensor frame the window must lie in.
        std::uint32_t sensorWidth = 640;
        std::uint32_t sensorHeight = 480;
    };

    CommandResponder();
    explicit CommandResponder(const Settings& settings);

    // The acknowledgement of one command as sent by the host.
    std::vector<std::uint8_t> respond(const std::uint8_t* command, std::size_t length);

    DeviceMemory& memory() { return m_memory; }
    const DeviceMemory& memory() const { return m_memory; }
    std::uint32_t registerValue(std::uint32_t reg) const;
    std::uint32_t sensorParameter(std::uint32_t id) const;
    std::int32_t firmwareVersion() const { return m_firmwareVersion; }
    const std::vector<std::uint8_t>& firmwareImage() const { return m_firmwareImage; }
    bool upgradeInProgress() const { return m_upgrading; }
    Region region() const { return m_region; }
    // Set each time the window changes; cleared by the caller.
    bool regionChanged = false;
    std::uint32_t command6Value() const { return m_command6; }
    // The parameters of the last command 8 (its meaning is the device's own).
    std::pair<std::uint32_t, std::uint32_t> lastCommand8() const { return m_command8; }
    int commandsHandled() const { return m_handled; }

private:
    Settings m_settings;
    DeviceMemory m_memory;
    std::map<std::uint32_t, std::uint32_t> m_registers;
    std::map<std::uint32_t, std::uint32_t> m_sensorParameters;
    std::pair<std::uint32_t, std::uint32_t> m_command8{0, 0};
    std::uint32_t m_command6 = 0;
    std::int32_t m_firmwareVersion;
    bool m_upgrading = false;
    std::vector<std::uint8_t> m_firmwareImage;
    std::vector<std::uint8_t> m_upgradeBuffer;
    Region m_region;
    int m_handled = 0;
};

} // namespace scannersim
