#pragma once

#include "device/Recorders.h"

#include "presence/ScriptedPresence.h"
#include "shell/device/Events.h"
#include "shell/device/Machine.h"
#include "shell/device/SharedData.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// A machine over a scripted Bluetooth stack and a scripted Wi-Fi switch,
// with the monitor's waits cut to nothing, recording what the owner sees:
// the reports and the engine connection requests.
class MachineFixture : public ::testing::Test {
protected:
    MachineFixture()
        : shared(SharedData::Parts{presence, [](unsigned) { std::this_thread::yield(); },
            {radio, QString::fromStdString((folder / "wifi-state").string()),
                [this] { return avoid.load(); }}})
    {
        shared.stateCallback = [this](EDeviceState state) { reports.push(state); };
        shared.connectToDevice = [this](const std::string& address) { connects.push(address); };
    }

    using SharedData = pb_statemachine::SharedData;

    // The test plays the monitor: the real one, which leaving the connected
    // state starts, only waits.
    void monitorPlayedByTest() { shared.device.setCallback(Device::Callback()); }

    testsupport::TempDir folder{"qp-device"};
    std::shared_ptr<platform::presence::ScriptedPresenceSource> presence
        = std::make_shared<platform::presence::ScriptedPresenceSource>();
    std::shared_ptr<platform::presence::ScriptedWifiRadio> radio
        = std::make_shared<platform::presence::ScriptedWifiRadio>(true);
    std::atomic<bool> avoid{true};
    Recorded<int> reports;
    Recorded<std::string> connects;
    SharedData shared;
};
