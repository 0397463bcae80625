#pragma once

#include "presence/PresenceSource.h"
#include "presence/WifiRadio.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace presence {

// A Bluetooth stack played by the test: the adapter's power and the paired
// devices with their connection. Safe to script from the test's thread while
// another thread asks.
class ScriptedPresenceSource : public PresenceSource {
public:
    struct Device {
        std::string name;
        std::string address;
        bool connected = false;
    };

    void setPowered(bool powered);
    // Replaces the paired devices; their order is the stack's order.
    void setPaired(std::vector<Device> devices);
    // Pairs one more device after those paired already.
    void pair(Device device);
    void setConnected(const std::string& address, bool connected);

    bool isPowered() override;
    std::vector<PairedDevice> pairedDevices() override;
    bool isConnected(const PairedDevice& device) override;

private:
    std::mutex m_mutex;
    bool m_powered = false;
    std::vector<Device> m_devices;
};

// A Wi-Fi switch played by the test, which may make it refuse changes (as
// polkit does) or fail to answer at all.
class ScriptedWifiRadio : public WifiRadio {
public:
    explicit ScriptedWifiRadio(bool on = true)
        : m_on(on)
    {
    }

    void setOn(bool on);
    bool isOn();
    // Non-empty: every change is refused with this error.
    void refuseChanges(std::string error);
    // Non-empty: reading the state fails with this error.
    void failReads(std::string error);
    // How many changes were asked for, refused ones included.
    int changeRequests();
    // Whether the host has a wireless device at all (it has by default).
    void setDevicePresent(bool present);

    bool readEnabled(bool& on, std::string& error) override;
    bool setEnabled(bool on, std::string& error) override;
    bool readRadioOn(bool& on, std::string& error) override;

private:
    std::mutex m_mutex;
    bool m_on;
    std::string m_refusal;
    std::string m_readFailure;
    int m_changeRequests = 0;
    bool m_devicePresent = true;
};

} // namespace presence
} // namespace platform
