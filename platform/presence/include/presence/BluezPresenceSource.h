#pragma once

#include "presence/PresenceSource.h"

#include <QDBusConnection>

namespace platform {
namespace presence {

// BlueZ 5 on the system bus: the managed objects of org.bluez give the
// adapters (org.bluez.Adapter1) and devices (org.bluez.Device1). The default
// adapter is the first one in object-path order (hci0 before hci1); its
// paired devices are those whose Adapter property names it and whose Paired
// property is true, in object-path order. A device's connection is its
// Connected property, read afresh for every question.
//
// Each question is one blocking D-Bus call with a short timeout, so a hung
// daemon delays the caller by at most that long; call from a worker thread.
class BluezPresenceSource : public PresenceSource {
public:
    explicit BluezPresenceSource(QDBusConnection bus = QDBusConnection::systemBus(), int timeoutMs = 2000);

    bool isPowered() override;
    std::vector<PairedDevice> pairedDevices() override;
    bool isConnected(const PairedDevice& device) override;

private:
    QDBusConnection m_bus;
    int m_timeoutMs;
};

} // namespace presence
} // namespace platform
