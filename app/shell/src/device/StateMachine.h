#pragma once

#include "shell/device/Events.h"
#include "shell/device/SharedData.h"

#include <boost/mpl/list.hpp>
#include <boost/statechart/in_state_reaction.hpp>
#include <boost/statechart/simple_state.hpp>
#include <boost/statechart/state.hpp>
#include <boost/statechart/state_machine.hpp>
#include <boost/statechart/transition.hpp>

#include <vector>

namespace pb_statemachine {

namespace sc = boost::statechart;

struct NetworkDisabled;
struct NetworkEnabled;
struct Pairing;
struct DevicePaired;
struct SearchingDevice;
struct DeviceInRange;
struct Connecting;
struct DeviceConnected;
struct ReadyToScan;
struct Scanning;

// What the connected state asks of the monitor; Machine carries it out once
// it has let go of its lock.
enum class MonitorAction { Stop, Start };

// The chart. States reach the shared data through it.
class StateMachine : public sc::state_machine<StateMachine, NetworkDisabled> {
public:
    explicit StateMachine(SharedData* shared);
    // Leaves the states while the chart is still whole.
    ~StateMachine() override;

    void unconsumed_event(const sc::event_base& event);

    SharedData& shared() { return *m_shared; }
    // Calls the owner's callback when there is one.
    void report(EDeviceState state);
    // The same for exit actions, which must not throw.
    void reportOnExit(EDeviceState state) noexcept;

    void defer(MonitorAction action) { m_monitorActions.push_back(action); }
    std::vector<MonitorAction> takeMonitorActions();

private:
    SharedData* m_shared;
    std::vector<MonitorAction> m_monitorActions;
};

struct NetworkDisabled : sc::simple_state<NetworkDisabled, StateMachine> {
    using reactions = sc::transition<EvNetworkTurnedOn, NetworkEnabled>;
};

struct NetworkEnabled : sc::state<NetworkEnabled, StateMachine, Pairing> {
    using reactions = sc::transition<EvNetworkTurnedOff, NetworkDisabled>;
    explicit NetworkEnabled(my_context context);
    ~NetworkEnabled() override;
};

struct Pairing : sc::simple_state<Pairing, NetworkEnabled> {
    using reactions = sc::transition<EvPairingDone, DevicePaired>;
};

struct DevicePaired : sc::state<DevicePaired, NetworkEnabled, SearchingDevice> {
    using reactions = sc::transition<EvPairingLost, Pairing>;
    explicit DevicePaired(my_context context);
    ~DevicePaired() override;
};

struct SearchingDevice : sc::state<SearchingDevice, DevicePaired> {
    using reactions = boost::mpl::list<sc::transition<EvDeviceFound, DeviceInRange>,
        sc::transition<EvConnectSucess, DeviceConnected>>;
    explicit SearchingDevice(my_context context);
};

struct DeviceInRange : sc::state<DeviceInRange, DevicePaired, Connecting> {
    using reactions = sc::transition<EvDeviceLost, SearchingDevice>;
    explicit DeviceInRange(my_context context);
    ~DeviceInRange() override;
};

struct Connecting : sc::state<Connecting, DeviceInRange> {
    void attempt(const EvConnectAttempt&);
    using reactions
        = boost::mpl::list<sc::in_state_reaction<EvConnectAttempt, Connecting, &Connecting::attempt>,
            sc::transition<EvConnectSucess, DeviceConnected>>;
    explicit Connecting(my_context context);
};

struct DeviceConnected : sc::state<DeviceConnected, DeviceInRange, ReadyToScan> {
    using reactions = sc::transition<EvConnectLost, Connecting>;
    explicit DeviceConnected(my_context context);
    ~DeviceConnected() override;
};

struct ReadyToScan : sc::state<ReadyToScan, DeviceConnected> {
    using reactions = sc::transition<EvScanningStarted, Scanning>;
    explicit ReadyToScan(my_context context);
};

struct Scanning : sc::state<Scanning, DeviceConnected> {
    using reactions = sc::transition<EvScanningStopped, ReadyToScan>;
    explicit Scanning(my_context context);
    ~Scanning() override;
};

} // namespace pb_statemachine
