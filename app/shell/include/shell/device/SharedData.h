#pragma once

#include "shell/device/Device.h"
#include "shell/device/DeviceState.h"
#include "shell/device/WifiSwitch.h"

#include <boost/function.hpp>

#include <string>

namespace pb_statemachine {

// What the controller, the device-connection machine and the presence
// monitor share; the controller owns it. It is made before any machine that
// uses it and destroyed only after that machine was stopped.
struct SharedData {
    // The monitor's source and waits and the Wi-Fi switch's parts, for tests
    // and for other platforms.
    struct Parts {
        std::shared_ptr<platform::presence::PresenceSource> presence;
        Device::Wait wait;
        WifiSwitch::Parts wifi;
    };

    // BlueZ and NetworkManager on the system bus, real waits.
    SharedData();
    explicit SharedData(Parts parts);

    // The owner's device-state callback, called from the machine's state
    // entries and exits on the posting thread; empty: no reports.
    boost::function<void(EDeviceState)> stateCallback;
    // Bound by each new machine to itself and handed to the monitor.
    boost::function<void(EDeviceState)> monitorCallback;
    // Asks the engine to connect to the scanner at this address (the
    // facade's connectToDevice, see EngineConnection.h); called on the
    // monitor thread for every attempt while connecting. Empty: attempts
    // are logged and go nowhere.
    boost::function<void(const std::string&)> connectToDevice;

    WifiSwitch wifi;
    Device device;
};

} // namespace pb_statemachine
