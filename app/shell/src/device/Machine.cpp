#include "shell/device/Machine.h"

#include "device/StateMachine.h"

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>

#include <exception>
#include <vector>

namespace pb_statemachine {

namespace {

void carryOut(Device& device, const std::vector<MonitorAction>& actions)
{
    for (const MonitorAction action : actions) {
        if (action == MonitorAction::Stop)
            device.stop(false);
        else
            device.start(false);
    }
}

} // namespace

Machine::Machine(SharedData* shared)
    : m_shared(shared)
{
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        m_stateMachine = boost::make_shared<StateMachine>(shared);
    }
    m_shared->monitorCallback = MonitorLink{this};
    m_shared->device.setCallback(m_shared->monitorCallback);
}

Machine::~Machine()
{
    if (isMonitorLinkedHere()) {
        // Its next report would reach a machine that is gone.
        Device& device = m_shared->device;
        device.stop(device.isHeld());
        device.setCallback(Device::Callback());
        m_shared->monitorCallback.clear();
    }
    boost::lock_guard<boost::mutex> lock(m_mutex);
    // A dying machine does not restart the monitor on leaving the connected
    // state: the monitor's callback may still lead here.
    m_stateMachine.reset();
}

bool Machine::isMonitorLinkedHere() const
{
    const Device::Callback callback = m_shared->device.callback();
    const MonitorLink* link = callback.target<MonitorLink>();
    return link != nullptr && link->machine == this;
}

void Machine::postEvent(const boost::statechart::event_base& event)
{
    process(event, false);
}

void Machine::handleMonitorReport(EDeviceState report)
{
    switch (report) {
    case EDeviceState_NetworkOff:
        process(EvNetworkTurnedOff(), true);
        break;
    case EDeviceState_NetworkOn:
        process(EvNetworkTurnedOn(), true);
        break;
    case EDeviceState_PairingLost:
        process(EvPairingLost(), true);
        break;
    case EDeviceState_PairingDone:
        process(EvPairingDone(), true);
        break;
    case EDeviceState_DeviceLost:
        process(EvDeviceLost(), true);
        break;
    case EDeviceState_DeviceFound:
        process(EvDeviceFound(), true);
        break;
    case EDeviceState_ConnectAttempt:
        process(EvConnectAttempt(), true);
        break;
    default:
        break;
    }
}

void Machine::stop()
{
    m_shared->device.stop(true);
    std::vector<MonitorAction> actions;
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        m_stateMachine->terminate();
        actions = m_stateMachine->takeMonitorActions();
    }
    // The hold keeps the monitor stopped against the connected state's exit.
    carryOut(m_shared->device, actions);
}

void Machine::process(const boost::statechart::event_base& event, bool fromMonitor)
{
    std::vector<MonitorAction> actions;
    std::exception_ptr failure;
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        // What a monitor that is being stopped still had to say is old news:
        // the connected state was entered while it waited for the lock.
        if (fromMonitor && m_shared->device.isStoppingMonitorThread())
            return;
        try {
            m_stateMachine->process_event(event);
        } catch (...) {
            failure = std::current_exception();
        }
        actions = m_stateMachine->takeMonitorActions();
    }
    carryOut(m_shared->device, actions);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace pb_statemachine
