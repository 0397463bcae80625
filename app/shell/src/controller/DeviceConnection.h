#pragma once

#include "shell/device/DeviceState.h"
#include "shell/device/SharedData.h"

#include "core/kit/Quillpad.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace pb_statemachine {
class Machine;
}

namespace shell {

class FirmwareWindow;

// The connection to the scanner: the Bluetooth presence monitor and Wi-Fi
// switch, the device-connection machine fed with the engine's states, and
// the monitor's pause while the scanner's firmware is upgraded. The machine
// is replaced at each activation of the user's session.
class DeviceConnection {
public:
    // `stateChanged` runs on the thread of the machine's report (the
    // presence monitor's), after the new state is stored.
    DeviceConnection(velmor::Quillpad& engine, const std::optional<pb_statemachine::SharedData::Parts>& parts,
        FirmwareWindow* firmwareWindow, std::function<void()> stateChanged);
    ~DeviceConnection();
    DeviceConnection(const DeviceConnection&) = delete;
    DeviceConnection& operator=(const DeviceConnection&) = delete;

    // A new machine on the shared data; the old one, if any, goes.
    void renewMachine();
    // Stops the machine; a failure is logged.
    void stopMachine();
    void dropMachine();
    // The engine's state as an event of the machine; a failure is logged.
    void postEngineState(velmor::ECoreState state);
    // A firmware upgrade's start or end: the monitor pauses meanwhile and
    // the firmware window shows it.
    void firmwareUpgrade(velmor::ENotif notification);
    // The engine's progress of an upgrade; from any thread.
    void firmwareProgress(int percent);

    // The presence monitor, started once the engine is initialised and
    // stopped before it shuts down (engine threads).
    void startMonitor();
    void stopMonitor();

    bool isWifiOn();
    int state() const { return m_state.load(); }
    const pb_statemachine::Machine* machine() const { return m_machine.get(); }

private:
    void stateChanged(EDeviceState state);

    FirmwareWindow* m_firmwareWindow;
    std::function<void()> m_stateChanged;
    // Written from the presence monitor's thread, read on the main thread.
    std::atomic<int> m_state{EDeviceState_NetworkOff};
    std::unique_ptr<pb_statemachine::SharedData> m_sharedData;
    boost::shared_ptr<pb_statemachine::Machine> m_machine;
};

} // namespace shell
