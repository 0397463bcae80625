#pragma once

#include "shell/device/DeviceState.h"
#include "shell/device/SharedData.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/statechart/event_base.hpp>
#include <boost/thread/mutex.hpp>

namespace pb_statemachine {

class StateMachine;

// The device-connection machine: follows the scanner from the host's
// Bluetooth power to a running scan and reports every step to the owner's
// stateCallback. From a cold start with Bluetooth on and the scanner paired
// and in reach the owner sees 2, 5, 6, 7, 8, 10, 11; a scan adds 12 and 11;
// a lost connection 8; a stop from ReadyToScan 3 and 1.
//
// Two threads post: the presence monitor's (its observations, through
// handleMonitorReport) and the GUI thread (the engine's core-state changes).
// Each event is processed whole under the machine's lock, on the poster's
// thread. While a scanner is connected the monitor is stopped: entering the
// connected state asks it to stop at once, so no observation of that pass
// reaches the machine any more, and the poster then waits for the monitor
// thread after it has let go of the lock (the monitor may be waiting for
// that lock). Leaving the connected state starts the monitor again, also
// outside the lock, unless it is held.
class Machine : private boost::noncopyable {
public:
    // Takes over the monitor's callback; the machine stands in
    // NetworkDisabled without a report.
    explicit Machine(SharedData* shared);
    // Leaves the active states (their exit actions run) without starting the
    // monitor again. A monitor that still reports to this machine is stopped
    // first (keeping its hold) and left without a callback.
    ~Machine();

    // Processes the event at once on the calling thread. An exception from an
    // entry action or reaction ends the machine and reaches the caller.
    void postEvent(const boost::statechart::event_base& event);
    // The monitor's callback: 1, 2, 3, 5, 6, 7 and 9 become events, other
    // values are ignored.
    void handleMonitorReport(EDeviceState report);
    // Stops the monitor with hold, then leaves every state (3 and 1 from
    // inside the paired state). A stopped machine reacts to nothing; the
    // owner makes a new one.
    void stop();

private:
    // The monitor's callback into a machine, recognisable by its target.
    struct MonitorLink {
        Machine* machine;
        void operator()(EDeviceState report) const { machine->handleMonitorReport(report); }
    };
    bool isMonitorLinkedHere() const;
    void process(const boost::statechart::event_base& event, bool fromMonitor);

    SharedData* m_shared;
    boost::mutex m_mutex;
    boost::shared_ptr<StateMachine> m_stateMachine;
};

} // namespace pb_statemachine
