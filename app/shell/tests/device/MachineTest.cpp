/*
 * Drives the connection state machine step by step and checks what its owner sees: reported
 * states, connection requests, warnings and the Wi-Fi switch. Most tests take the monitor's place:
 * play() feeds observations and owner events into the machine on the test's own thread, so the
 * outcome does not depend on timing. Two tests run the real monitor thread instead and poll for
 * its effects. A state is reached by replaying the steps that lead there from a new machine.
 */
#include "device/MachineFixture.h"
#include "device/StateMachine.h"

#include "testsupport/Eventually.h"
#include "testsupport/RecordingAppender.h"

#include <QFile>

#include <stdexcept>
#include <typeinfo>

using namespace pb_statemachine;

namespace {

// One thing that happens to the machine: a monitor observation, an event of
// the owner, or the owner's stop.
enum EStep {
    // from the monitor
    BluetoothOff = EDeviceState_NetworkOff,
    BluetoothOn = EDeviceState_NetworkOn,
    Unpaired = EDeviceState_PairingLost,
    Paired = EDeviceState_PairingDone,
    OutOfReach = EDeviceState_DeviceLost,
    InReach = EDeviceState_DeviceFound,
    Attempt = EDeviceState_ConnectAttempt,
    // from the owner
    Connected = 100,
    ConnectionLost,
    ScanStarted,
    ScanStopped,
    Stop
};

void play(Machine& machine, EStep step)
{
    switch (step) {
    case Connected:
        return machine.postEvent(EvConnectSucess());
    case ConnectionLost:
        return machine.postEvent(EvConnectLost());
    case ScanStarted:
        return machine.postEvent(EvScanningStarted());
    case ScanStopped:
        return machine.postEvent(EvScanningStopped());
    case Stop:
        return machine.stop();
    default:
        // What is left are the monitor's steps, whose values are those of EDeviceState, so the
        // cast keeps the number. The owner's steps start at 100, clear of them.
        return machine.handleMonitorReport(static_cast<EDeviceState>(step));
    }
}

void play(Machine& machine, const std::vector<EStep>& steps)
{
    for (const EStep step : steps)
        play(machine, step);
}

// The ways into each state from a new machine.
const std::vector<EStep> kPairing{BluetoothOn};
const std::vector<EStep> kSearching{BluetoothOn, Paired};
const std::vector<EStep> kConnecting{BluetoothOn, Paired, InReach};
const std::vector<EStep> kReady{BluetoothOn, Paired, InReach, Connected};
const std::vector<EStep> kScanning{BluetoothOn, Paired, InReach, Connected, ScanStarted};

struct Case {
    const char* name;
    std::vector<EStep> before; // brings the machine to the state
    std::vector<EStep> steps;
    Reports reports; // what the owner sees of the steps
    bool unconsumed; // whether the last step found no reaction
};

class MachineTransitions : public MachineFixture, public ::testing::WithParamInterface<Case> { };

TEST_P(MachineTransitions, reportEveryEntryAndExitInOrder)
{
    const Case& c = GetParam();
    testsupport::RecordedLogger warnings("Ui.Demo.PrivateMachine");
    Machine machine(&shared);
    // Clears the callback that the machine put on the monitor when it was constructed, so this has
    // to come after the construction.
    monitorPlayedByTest();
    play(machine, c.before);
    // take() empties a recording, so what the way into the state produced does not count as a
    // result of the steps.
    reports.take();
    warnings.take(log4cplus::WARN_LOG_LEVEL);

    play(machine, c.steps);
    EXPECT_EQ(reports.take(), c.reports);
    const std::vector<std::string> logged = warnings.take(log4cplus::WARN_LOG_LEVEL);
    // rfind with position 0 can match just at the start, so this asks whether the first warning
    // begins with the text.
    EXPECT_EQ(!logged.empty() && logged.front().rfind("Unconsumed event found: ", 0) == 0, c.unconsumed)
        << ::testing::PrintToString(logged);
}

// The reports can be traced step by step. In "coldConnect" BluetoothOn gives 2, Paired 5 and 6,
// InReach 7 and 8, Connected 10 and 11. A connection made while searching skips 8. BluetoothOff
// while connecting or scanning gives 3, then 1, as does a stop while ready, but a stop while
// pairing gives 1 alone. An empty list with false, as in "attemptWhileConnecting", is an event
// that was taken without a new report; with true it found no reaction.
const Case kCases[] = {
    {"coldConnect", {}, {BluetoothOn, Paired, InReach, Connected}, {2, 5, 6, 7, 8, 10, 11}, false},
    {"bluetoothOn", {}, {BluetoothOn}, {2}, false},
    {"repeatedBluetoothOn", kPairing, {BluetoothOn}, {}, true},
    {"pairingDone", kPairing, {Paired}, {5, 6}, false},
    {"repeatedPairingDone", kSearching, {Paired}, {}, true},
    {"deviceFound", kSearching, {InReach}, {7, 8}, false},
    {"attemptWhileSearching", kSearching, {Attempt}, {}, true},
    {"connectedWhileSearching", kSearching, {Connected}, {7, 10, 11}, false},
    {"repeatedDeviceFound", kConnecting, {InReach}, {}, true},
    {"attemptWhileConnecting", kConnecting, {Attempt}, {}, false},
    {"connectedWhileConnecting", kConnecting, {Connected}, {10, 11}, false},
    {"deviceLostWhileConnecting", kConnecting, {OutOfReach}, {6}, false},
    {"pairingLostWhileConnecting", kConnecting, {Unpaired}, {3}, false},
    {"pairedAgainAfterLoss", kConnecting, {Unpaired, Paired}, {3, 5, 6}, false},
    {"bluetoothOffWhileConnecting", kConnecting, {BluetoothOff}, {3, 1}, false},
    {"repeatedConnected", kReady, {Connected}, {}, true},
    {"stoppedRightAfterSetUp", kReady, {ScanStopped}, {}, true},
    {"scanStarted", kReady, {ScanStarted}, {12}, false},
    {"scanStopped", kScanning, {ScanStopped}, {11}, false},
    {"connectionLostWhileScanning", kScanning, {ConnectionLost}, {8}, false},
    {"connectionLostWhileReady", kReady, {ConnectionLost}, {8}, false},
    {"bluetoothOffWhileScanning", kScanning, {BluetoothOff}, {3, 1}, false},
    {"stopWhileReadyToScan", kReady, {Stop}, {3, 1}, false},
    {"stopWhilePairing", kPairing, {Stop}, {1}, false},
    {"eventAfterStop", kReady, {Stop, ConnectionLost}, {3, 1}, true},
};

// GoogleTest needs these names to be unique and free of spaces and punctuation, which binds the
// name of a new row too.
INSTANTIATE_TEST_SUITE_P(Cases, MachineTransitions, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(MachineFixture, anUnconsumedEventNamesItselfAndTheActiveState)
{
    testsupport::RecordedLogger warnings("Ui.Demo.PrivateMachine");
    Machine machine(&shared);
    monitorPlayedByTest();
    play(machine, kPairing);
    // Pairing has no reaction to a second BluetoothOn. The log then holds the event's type name
    // first and the state's second.
    play(machine, BluetoothOn);
    const std::vector<std::string> expected{
        std::string("Unconsumed event found: ") + typeid(EvNetworkTurnedOn).name(),
        std::string("In state: ") + typeid(Pairing).name()};
    EXPECT_EQ(warnings.take(log4cplus::WARN_LOG_LEVEL), expected);

    // A stopped machine has no active state left to name.
    machine.stop();
    machine.postEvent(EvConnectLost());
    EXPECT_EQ(warnings.take(log4cplus::WARN_LOG_LEVEL),
        std::vector<std::string>{std::string("Unconsumed event found: ") + typeid(EvConnectLost).name()});
}

TEST_F(MachineFixture, observationsOutsideTheTableChangeNothingAndLogNothing)
{
    testsupport::RecordedLogger warnings("Ui.Demo.PrivateMachine");
    Machine machine(&shared);
    monitorPlayedByTest();
    // A known observation at the wrong time is logged as unconsumed; these numbers pass without a
    // trace. Among them are 8, 10, 11 and 12, which the machine reports itself but does not take
    // as input.
    for (const int value : {0, 4, 8, 10, 11, 12, 13, -1})
        machine.handleMonitorReport(static_cast<EDeviceState>(value));
    EXPECT_TRUE(reports.take().empty());
    EXPECT_TRUE(warnings.take(log4cplus::WARN_LOG_LEVEL).empty());
    // BluetoothOn gives report 2 from the initial state, so getting it shows that none of the
    // numbers moved the machine.
    play(machine, BluetoothOn);
    EXPECT_EQ(reports.take(), Reports{2}) << "still where it started";
}

TEST_F(MachineFixture, eachAttemptAsksTheEngineToConnectToTheScannersAddress)
{
    presence->setPowered(true);
    presence->setPaired({{"Quillpad 5X", "00:11:22:33:44:55", false}});
    // No monitor runs in this test, so the search is made by hand; the requests below carry the
    // address it finds.
    ASSERT_EQ(shared.device.findPairedDevice(), 0);
    Machine machine(&shared);
    monitorPlayedByTest();
    play(machine, kConnecting);
    // Two attempts give exactly two requests, so entering the connecting state makes none by
    // itself.
    play(machine, {Attempt, Attempt});
    EXPECT_EQ(connects.take(), (std::vector<std::string>{"00:11:22:33:44:55", "00:11:22:33:44:55"}));
    play(machine, Connected);
    play(machine, Attempt);
    EXPECT_TRUE(connects.take().empty()) << "no attempts once connected";
}

TEST_F(MachineFixture, withoutAStateCallbackTheMachineMovesAlikeSilently)
{
    shared.stateCallback.clear();
    Machine machine(&shared);
    monitorPlayedByTest();
    play(machine, kReady);
    shared.stateCallback = [this](EDeviceState state) { reports.push(state); };
    // Report 12 is what ScanStarted gives in the ready state, so it tells where the silent machine
    // stood. It also shows that a callback set after the machine was constructed is used.
    play(machine, ScanStarted);
    EXPECT_EQ(reports.take(), Reports{12}) << "it stood in ReadyToScan";
}

TEST_F(MachineFixture, anEntryActionThatThrowsEndsTheMachineAndReachesThePoster)
{
    shared.stateCallback = [](EDeviceState state) {
        // The way to the searching state does not pass here, so the exception comes with the
        // InReach step below.
        if (state == EDeviceState_Connecting)
            throw std::runtime_error("window gone");
    };
    Machine machine(&shared);
    monitorPlayedByTest();
    play(machine, kSearching);
    EXPECT_THROW(play(machine, InReach), std::runtime_error);
    testsupport::RecordedLogger warnings("Ui.Demo.PrivateMachine");
    // An unconsumed event logs a second line if a state is active, so a single line shows that
    // none is left.
    play(machine, Connected);
    EXPECT_EQ(warnings.take(log4cplus::WARN_LOG_LEVEL).size(), 1u) << "unconsumed, with no active state";
    // This step comes in as a monitor report, the one before as an owner event, so both ways into
    // the machine are tried after the exception.
    play(machine, BluetoothOn);
    EXPECT_EQ(warnings.take(log4cplus::WARN_LOG_LEVEL).size(), 1u) << "the lock was released";
}

TEST_F(MachineFixture, theConnectedStateStopsTheMonitorAndLeavingItStartsItAgainUnlessHeld)
{
    presence->setPowered(true);
    presence->setPaired({{"Quillpad 5X", "00:11:22:33:44:55", false}});
    Machine machine(&shared);
    shared.device.start(true);
    // The monitor brings the machine to Connecting and attempts.
    ASSERT_TRUE(testsupport::eventually([&] { return connects.size() >= 1; }));
    EXPECT_EQ(connects.values().front(), "00:11:22:33:44:55");

    play(machine, Connected);
    EXPECT_FALSE(shared.device.isRunning()) << "stopped and joined before postEvent returned";
    play(machine, ConnectionLost);
    EXPECT_TRUE(shared.device.isRunning());

    // The restarted monitor may have moved the machine by now, but Connected is accepted while
    // connecting and while searching alike.
    play(machine, Connected);
    // The monitor is already stopped at this point, so this adds the hold. Leaving the connected
    // state then tries a start without force, which the hold turns down.
    shared.device.stop(true); // as while the engine shuts down
    play(machine, ConnectionLost);
    EXPECT_FALSE(shared.device.isRunning()) << "held";

    // A forced start lifts the hold, so the hold found after machine.stop() was set by that stop.
    shared.device.start(true);
    machine.stop();
    EXPECT_FALSE(shared.device.isRunning());
    EXPECT_TRUE(shared.device.isHeld());
}

TEST_F(MachineFixture, wifiIsOffWhileScanningOnEveryWayOut)
{
    const QString record = QString::fromStdString((folder / "wifi-state").string());
    struct Way {
        const char* name;
        std::vector<EStep> out;
    };
    for (const Way& way : {Way{"scan ends", {ScanStopped}}, Way{"connection lost", {ConnectionLost}},
             Way{"bluetooth off", {BluetoothOff}}, Way{"machine stopped", {Stop}},
             Way{"machine destroyed", {}}}) {
        SCOPED_TRACE(way.name);
        {
            // The inner block ends the machine before the last checks, as "machine destroyed" has
            // no step and leaves the scan through the destructor.
            Machine machine(&shared);
            monitorPlayedByTest();
            play(machine, kScanning);
            // The fixture's radio starts switched on, so it is the way into the scan that turned
            // it off.
            EXPECT_FALSE(radio->isOn());
            EXPECT_TRUE(QFile::exists(record)) << "the state before the scan is on disk while Wi-Fi is off";
            play(machine, way.out);
        }
        EXPECT_TRUE(radio->isOn());
        EXPECT_FALSE(QFile::exists(record));
    }
}

TEST_F(MachineFixture, aMachineDestroyedWhileItsMonitorReportsStopsTheMonitorFirst)
{
    presence->setPowered(true);
    presence->setPaired({{"Quillpad 5X", "00:11:22:33:44:55", false}});
    auto machine = std::make_unique<Machine>(&shared);
    shared.device.start(true);
    ASSERT_TRUE(testsupport::eventually([&] { return connects.size() >= 1; }));
    // The monitor may be in the middle of a report here, so its thread has to end before the
    // machine it reports to is gone. The emptied callback keeps a later start from reaching the
    // old machine.
    machine.reset();
    EXPECT_FALSE(shared.device.isRunning());
    EXPECT_TRUE(shared.device.callback().empty());

    // The next machine takes the monitor over as usual.
    Machine next(&shared);
    // Requests left by the first machine are dropped, or the poll below would succeed on them
    // alone.
    connects.take();
    shared.device.start(true);
    EXPECT_TRUE(testsupport::eventually([&] { return connects.size() >= 1; }));
}

} // namespace
