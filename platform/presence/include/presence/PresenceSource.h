#pragma once

#include <string>
#include <vector>

namespace platform {
namespace presence {

// A device paired with the host's default Bluetooth adapter.
struct PairedDevice {
    std::string name; // UTF-8, empty when the device gave none
    std::string address; // as the Bluetooth stack prints it, "AA:BB:CC:DD:EE:FF"
    std::string handle; // the stack's own reference, for isConnected()
};

// What the host's Bluetooth stack says about the adapter and the paired
// devices. Every call asks the stack afresh; none fails: a stack that cannot
// be reached counts as an adapter that is off with nothing paired.
// Implementations may be called from any one thread at a time.
class PresenceSource {
public:
    virtual ~PresenceSource() = default;

    // Whether the default adapter exists and is powered.
    virtual bool isPowered() = 0;
    // The devices paired with the default adapter, in the stack's order.
    virtual std::vector<PairedDevice> pairedDevices() = 0;
    // Whether a Bluetooth connection between host and device exists now.
    virtual bool isConnected(const PairedDevice& device) = 0;
};

} // namespace presence
} // namespace platform
