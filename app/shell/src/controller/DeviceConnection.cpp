/*
 * Holds the device-connection machine and the data it shares with the presence monitor and the
 * Wi-Fi switch. Engine states go in as events through postEngineState, and the machine's answers
 * come back through stateChanged, which stores them for state() and then tells the owner. There is
 * no machine until renewMachine is called, and calls that need one do nothing before that.
 */
#include "DeviceConnection.h"

#include "ControllerLog.h"
#include "shell/controller/ControllerViews.h"
#include "shell/device/Events.h"
#include "shell/device/Machine.h"

namespace shell {

DeviceConnection::DeviceConnection(velmor::Quillpad& engine,
    const std::optional<pb_statemachine::SharedData::Parts>& parts, FirmwareWindow* firmwareWindow,
    std::function<void()> stateChanged)
    : m_firmwareWindow(firmwareWindow)
    , m_stateChanged(std::move(stateChanged))
    , m_sharedData(parts ? std::make_unique<pb_statemachine::SharedData>(*parts)
                         : std::make_unique<pb_statemachine::SharedData>())
{
    // Captures a bare pointer, so the engine must outlive the shared data.
    m_sharedData->connectToDevice
        = [engine = &engine](const std::string& address) { engine->connectToDevice(address); };
}

// Members are destroyed in reverse order, so the machine lets go before the shared data it points
// to.
DeviceConnection::~DeviceConnection() = default;

// The callback is set before the machine is built, so that even its first report arrives. The old
// machine is released only after the new one exists.
void DeviceConnection::renewMachine()
{
    m_sharedData->stateCallback = [this](EDeviceState state) { stateChanged(state); };
    m_machine = boost::shared_ptr<pb_statemachine::Machine>(new pb_statemachine::Machine(m_sharedData.get()));
}

// The stopped machine stays in m_machine until it is renewed or dropped.
void DeviceConnection::stopMachine()
{
    if (!m_machine)
        return;
    try {
        m_machine->stop();
    } catch (const std::exception& e) {
        LOG4CPLUS_ERROR(controllerLogger(), "Stopping the device-connection machine failed: " << e.what());
    }
}

void DeviceConnection::dropMachine()
{
    m_machine.reset();
}

// Four engine states have an event; any other state is ignored.
void DeviceConnection::postEngineState(velmor::ECoreState state)
{
    if (!m_machine)
        return;
    try {
        switch (state) {
        case velmor::ECoreState_Disconnected:
            m_machine->postEvent(pb_statemachine::EvConnectLost());
            break;
        case velmor::ECoreState_Connected:
            m_machine->postEvent(pb_statemachine::EvConnectSucess());
            break;
        case velmor::ECoreState_EngineIdle:
            m_machine->postEvent(pb_statemachine::EvScanningStopped());
            break;
        case velmor::ECoreState_EngineRunning:
            m_machine->postEvent(pb_statemachine::EvScanningStarted());
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        LOG4CPLUS_ERROR(controllerLogger(), "The device-connection machine failed: " << e.what());
    }
}

// Any notification but FirmwareUpgradeStarted counts as the end of an upgrade, so the caller must
// pass only the three upgrade notifications. The monitor restarts after a failure as well as after
// a success. The firmware window may be null.
void DeviceConnection::firmwareUpgrade(velmor::ENotif notification)
{
    if (notification == velmor::ENotif_FirmwareUpgradeStarted) {
        stopMonitor();
        if (m_firmwareWindow)
            m_firmwareWindow->start();
        return;
    }
    if (m_firmwareWindow)
        m_firmwareWindow->finish(notification == velmor::ENotif_FirmwareUpgradeSucceeded ? 1 : 0);
    startMonitor();
}

void DeviceConnection::firmwareProgress(int percent)
{
    if (m_firmwareWindow)
        m_firmwareWindow->setProgress(percent);
}

void DeviceConnection::startMonitor()
{
    m_sharedData->device.start(true);
}

void DeviceConnection::stopMonitor()
{
    m_sharedData->device.stop(true);
}

bool DeviceConnection::isWifiOn()
{
    return m_sharedData->wifi.isPowerOn();
}

void DeviceConnection::stateChanged(EDeviceState state)
{
    const Trace trace("void ControlWindow::deviceStateChanged(EDeviceState)");
    LOG4CPLUS_INFO(controllerLogger(), "deviceStateChanged " << static_cast<int>(state));
    // Stored before the callback runs, so a listener that asks for state() does not read the
    // previous value.
    m_state.store(state);
    if (m_stateChanged)
        m_stateChanged();
}

} // namespace shell
