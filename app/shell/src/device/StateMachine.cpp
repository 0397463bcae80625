#include "device/StateMachine.h"

#include "veneer/Logger.h"
#include "veneer/QLogger.h"

#include <exception>
#include <typeinfo>
#include <utility>

namespace pb_statemachine {

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo.PrivateMachine");
    return instance;
}

void trace(const char* line)
{
    QLOG_DEBUG(logger()) << line;
}

} // namespace

StateMachine::StateMachine(SharedData* shared)
    : m_shared(shared)
{
    initiate();
}

StateMachine::~StateMachine()
{
    terminate();
}

void StateMachine::unconsumed_event(const sc::event_base& event)
{
    // The monitor reports levels, so most repeats end here; they are only
    // noted. The names are the platform's type names.
    QLOG_WARN(logger()).nospace() << "Unconsumed event found: " << typeid(event).name();
    for (auto state = state_begin(); state != state_end(); ++state)
        QLOG_WARN(logger()).nospace() << "In state: " << typeid(*state).name();
}

void StateMachine::report(EDeviceState state)
{
    if (m_shared->stateCallback)
        m_shared->stateCallback(state);
}

void StateMachine::reportOnExit(EDeviceState state) noexcept
{
    try {
        report(state);
    } catch (const std::exception& error) {
        QLOG_ERROR(logger()) << "The device-state callback failed on leaving a state:" << error.what();
    } catch (...) {
        QLOG_ERROR(logger()) << "The device-state callback failed on leaving a state";
    }
}

std::vector<MonitorAction> StateMachine::takeMonitorActions()
{
    std::vector<MonitorAction> actions;
    actions.swap(m_monitorActions);
    return actions;
}

NetworkEnabled::NetworkEnabled(my_context context)
    : my_base(context)
{
    trace("NetworkEnabled::NetworkEnabled()");
    outermost_context().report(EDeviceState_NetworkOn);
}

NetworkEnabled::~NetworkEnabled()
{
    trace("NetworkEnabled::~NetworkEnabled()");
    outermost_context().reportOnExit(EDeviceState_NetworkOff);
}

DevicePaired::DevicePaired(my_context context)
    : my_base(context)
{
    trace("DevicePaired::DevicePaired()");
    outermost_context().report(EDeviceState_PairingDone);
}

DevicePaired::~DevicePaired()
{
    trace("DevicePaired::~DevicePaired()");
    outermost_context().reportOnExit(EDeviceState_PairingLost);
}

SearchingDevice::SearchingDevice(my_context context)
    : my_base(context)
{
    trace("SearchingDevice::SearchingDevice()");
    outermost_context().report(EDeviceState_DeviceLost);
}

DeviceInRange::DeviceInRange(my_context context)
    : my_base(context)
{
    trace("DeviceInRange::DeviceInRange()");
    outermost_context().report(EDeviceState_DeviceFound);
}

DeviceInRange::~DeviceInRange()
{
    trace("DeviceInRange::~DeviceInRange()");
}

Connecting::Connecting(my_context context)
    : my_base(context)
{
    trace("Connecting::Connecting()");
    outermost_context().report(EDeviceState_Connecting);
}

void Connecting::attempt(const EvConnectAttempt&)
{
    trace("Connection attempt");
    SharedData& shared = outermost_context().shared();
    const std::string address = shared.device.address();
    if (shared.connectToDevice)
        shared.connectToDevice(address);
    else
        QLOG_WARN(logger()) << "No engine to connect to the scanner";
}

DeviceConnected::DeviceConnected(my_context context)
    : my_base(context)
{
    trace("DeviceConnected::DeviceConnected()");
    StateMachine& machine = outermost_context();
    machine.report(EDeviceState_Connected);
    // A connected scanner is not polled. The monitor thread may be waiting
    // for the lock this runs under: it is told to stop now (so nothing it
    // still has to say gets in) and waited for once the lock is free.
    machine.shared().device.requestStop();
    machine.defer(MonitorAction::Stop);
}

DeviceConnected::~DeviceConnected()
{
    trace("DeviceConnected::~DeviceConnected()");
    outermost_context().defer(MonitorAction::Start);
}

ReadyToScan::ReadyToScan(my_context context)
    : my_base(context)
{
    trace("ReadyToScan::ReadyToScan()");
    outermost_context().report(EDeviceState_ReadyToScan);
}

Scanning::Scanning(my_context context)
    : my_base(context)
{
    trace("Scanning::Scanning()");
    StateMachine& machine = outermost_context();
    machine.report(EDeviceState_Scanning);
    machine.shared().wifi.switchOffForScanning();
}

Scanning::~Scanning()
{
    outermost_context().shared().wifi.restorePower();
}

} // namespace pb_statemachine
