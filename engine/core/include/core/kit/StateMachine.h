#pragma once

#include "core/kit/CallbackListenerQuillpad.h"
#include "core/kit/Events.h"
#include "core/kit/Quillpad.h"

#include <boost/mpl/list.hpp>
#include <boost/statechart/state.hpp>
#include <boost/statechart/state_machine.hpp>
#include <boost/statechart/transition.hpp>

#include <atomic>
#include <memory>
#include <string>

// The engine's state machine: initialisation, device connection and scanning.
// Every state does its entry action in its constructor and its exit action in
// its destructor, so the exits also run when the machine is torn down. Only
// the event thread (Machine) drives it, always under the engine mutex.
//
//   Idle
//   Initialized
//     Disconnected
//     Connected
//       EngineIdle
//       EngineRunning
//         ScanPaused
//         Scanning
//           Relocalizing
//           Tracking
namespace velmor {

namespace sc = boost::statechart;
namespace mpl = boost::mpl;

inline constexpr const char* kMachineLogTag = "./quillpad_kit/machine_private";

struct Idle;
struct Initialized;
struct Disconnected;
struct Connected;
struct EngineIdle;
struct EngineRunning;
struct ScanPaused;
struct Scanning;
struct Relocalizing;
struct Tracking;

class StateMachine : public sc::state_machine<StateMachine, Idle> {
public:
    // Enters Idle before returning.
    explicit StateMachine(Quillpad::Data* data);
    // Leaves the active states innermost first, running their exit actions
    // while the machine is still whole.
    ~StateMachine() override;

    Quillpad::Data& data() const { return *m_data; }

    // Called for an event no active state takes: logs it and the innermost
    // state, changes nothing.
    void unconsumed_event(const sc::event_base& event);

    // The class name of the innermost active state, "" when terminated.
    std::string activeStateName() const;

private:
    Quillpad::Data* m_data;
};

// The readable class name of an event or a state, as the log lines give it.
std::string typeNameOf(const std::type_info& type);

// Logs the line for an action that needs the listener but finds none.
void logMissingListener();

struct Idle : sc::simple_state<Idle, StateMachine> {
    using reactions = sc::transition<EvInitialize, Initialized>;
};

struct Initialized : sc::state<Initialized, StateMachine, Disconnected> {
    using reactions = sc::transition<EvShutdown, Idle>;

    // Keeps the configuration of the EvInitialize that entered it; reports 2.
    explicit Initialized(my_context ctx);
    // Shuts the core down, then reports 1.
    ~Initialized() override;

    const QuillpadConfig& config() const { return *m_config; }
    // The listener every state of the machine reports to; may be null.
    CallbackListenerQuillpad* listener() const { return m_config->listener; }

private:
    std::unique_ptr<QuillpadConfig> m_config;
};

struct Disconnected : sc::simple_state<Disconnected, Initialized> {
    using reactions = sc::transition<EvConnectToDevice, Connected>;
};

// What the device callbacks bound by Connected need. The core keeps copies of
// the callbacks, which may still be running on a device thread as the state
// goes: they reach only this object, shared with them, and do nothing once
// the state has withdrawn it.
struct ConnectedLink {
    Quillpad::Data* data = nullptr;
    CallbackListenerQuillpad* listener = nullptr;
    std::atomic<bool> active{true};
};

struct Connected : sc::state<Connected, Initialized, EngineIdle> {
    using reactions = sc::transition<EvDisconnectFromDevice, Disconnected>;

    // Sets the device up for the EvConnectToDevice that entered it.
    explicit Connected(my_context ctx);
    // Closes the device, then reports 3.
    ~Connected() override;

    // Device callbacks, called on the device layer's threads without the
    // engine mutex. Button state 1 sends notification 2, state 0 sends 1.
    static void onButton(
        const ConnectedLink& link, const std::string& hardwareId, int button, int buttonState);
    // A lost link (event 1) marks the core; when no scan runs it stops and
    // disconnects through scan state 8 (a running scan loop stops on its own).
    static void onConnectionEvent(
        const ConnectedLink& link, const std::string& hardwareId, int connectionEvent);

private:
    void setUpDevice(const EvConnectToDevice& event);
    void bindDeviceCallbacks();

    std::shared_ptr<ConnectedLink> m_link;
};

struct EngineIdle : sc::state<EngineIdle, Connected> {
    using reactions = sc::transition<EvStartScan, EngineRunning>;

    // After an EvStopScan: reports its notification, else its error.
    explicit EngineIdle(my_context ctx);
};

struct EngineRunning : sc::state<EngineRunning, Connected, ScanPaused> {
    using reactions = sc::transition<EvStopScan, EngineIdle>;

    // Starts the core for the EvStartScan that entered it.
    explicit EngineRunning(my_context ctx);
    // Stops the core and hands the scan over.
    ~EngineRunning() override;

    const ScanSettings& settings() const { return m_settings; }
    bool flag() const { return m_flag; }

private:
    void startRun();
    void completeRun();

    ScanSettings m_settings;
    bool m_flag = true;
};

struct ScanPaused : sc::state<ScanPaused, EngineRunning> {
    using reactions = sc::transition<EvResumeScan, Scanning>;
    explicit ScanPaused(my_context ctx);
};

struct Scanning : sc::simple_state<Scanning, EngineRunning, Relocalizing> {
    using reactions = sc::transition<EvPauseScan, ScanPaused>;
};

struct Relocalizing : sc::state<Relocalizing, Scanning> {
    using reactions = sc::transition<EvTrackingSuccess, Tracking>;
    explicit Relocalizing(my_context ctx);
};

struct Tracking : sc::state<Tracking, Scanning> {
    using reactions = sc::transition<EvTrackingFailure, Relocalizing>;
    explicit Tracking(my_context ctx);
};

} // namespace velmor
