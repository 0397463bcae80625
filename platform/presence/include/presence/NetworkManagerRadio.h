#pragma once

#include "presence/WifiRadio.h"

#include <QDBusConnection>

namespace platform {
namespace presence {

// NetworkManager's WirelessEnabled property on the system bus: the switch
// that nmcli's "radio wifi" turns. Changing it is subject to polkit
// (org.freedesktop.NetworkManager.enable-disable-wifi); a refusal comes back
// as the D-Bus error NetworkManager sends.
class NetworkManagerRadio : public WifiRadio {
public:
    explicit NetworkManagerRadio(QDBusConnection bus = QDBusConnection::systemBus(), int timeoutMs = 5000);

    bool readEnabled(bool& on, std::string& error) override;
    bool setEnabled(bool on, std::string& error) override;
    // The switch, and a Wi-Fi device (DeviceType 2) in a state past
    // "unavailable", which is where NetworkManager keeps a device whose
    // radio is off.
    bool readRadioOn(bool& on, std::string& error) override;

private:
    QDBusConnection m_bus;
    int m_timeoutMs;
};

} // namespace presence
} // namespace platform
