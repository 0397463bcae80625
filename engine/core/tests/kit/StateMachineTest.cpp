/*
 * Drives the kit's state machine over a scripted core and compares what the listener hears, which
 * state is active and which calls the core receives. Reports are strings: "core N" for a state
 * change, "event N" or "error N" for a notification. takeReports() hands over what has gathered
 * and empties the list, so a comparison covers just the steps since the last one. Events given to
 * process() are handled before it returns. Reports of a lost link are queued instead, so tests
 * that expect their effect start the machine's event thread and wait for it.
 */
#include "KitFixture.h"

#include "testsupport/RecordingLog.h"

#include <gmock/gmock.h>

#include <future>

namespace kittest {
namespace {

using namespace velmor;
using ::testing::ElementsAre;
using Reports = std::vector<std::string>;

using StateMachineTest = KitFixture;

// One full round from Idle back to Idle. Where a step has both, the notification comes before the
// state change: a pause for lift-off gives "event 4" and then "core 7".
TEST_F(StateMachineTest, MainPathReportsEachStateChangeInOrder)
{
    EXPECT_EQ(activeState(), "velmor::Idle");

    process(EvInitialize(configWithListener()));
    EXPECT_EQ(takeReports(), Reports({"core 2"}));
    EXPECT_EQ(activeState(), "velmor::Disconnected");

    process(EvConnectToDevice("00:11:22:33:44:55"));
    // One event passes through two states: "core 4" while the device is set up, then "core 5" once
    // the engine is idle.
    EXPECT_EQ(takeReports(), Reports({"core 4", "core 5"}));
    EXPECT_TRUE(core->hasDeviceCallbacks());

    process(EvStartScan(ScanSettings{1, 3}, true));
    // A started scan comes to rest in the paused state and needs EvResumeScan to go on. "core 6"
    // is heard here because the event's second argument is true; with false the reports start at
    // "core 7".
    EXPECT_EQ(takeReports(), Reports({"core 6", "core 7"}));
    EXPECT_TRUE(data->scanning);

    process(EvResumeScan(ENotif_TouchDown));
    EXPECT_EQ(takeReports(), Reports({"event 5", "core 9"}));

    process(EvTrackingSuccess());
    EXPECT_EQ(takeReports(), Reports({"event 104", "core 10"}));

    process(EvPauseScan(ENotif_LiftOff));
    EXPECT_EQ(takeReports(), Reports({"event 4", "core 7"}));

    process(EvStopScan());
    EXPECT_EQ(takeReports(), Reports({"event 102", "core 5"}));
    EXPECT_FALSE(data->scanning);
    EXPECT_EQ(activeState(), "velmor::EngineIdle");

    process(EvDisconnectFromDevice());
    EXPECT_EQ(takeReports(), Reports({"core 3"}));

    process(EvShutdown());
    EXPECT_EQ(takeReports(), Reports({"core 1"}));
    EXPECT_EQ(activeState(), "velmor::Idle");
    // The whole list is compared, so an additional or reordered call to the core fails the test.
    EXPECT_THAT(core->calls.entries(),
        ElementsAre("clearConnectionLost", "start", "stop", "closeDevice", "shutdown"));
}

// The events are handled by outer states while an inner one is active, so exit actions run from
// the inside out. A shutdown while tracking ends the scan ("event 102", "core 5"), closes the
// connection ("core 3") and then leaves the initialized state ("core 1").
TEST_F(StateMachineTest, LeavingOuterStatesCompletesTheScanFirst)
{
    struct Case {
        const char* name;
        std::function<void(KitFixture&)> leave;
        Reports reports;
        const char* finalState;
    };
    const std::vector<Case> cases = {
        {"disconnect", [](KitFixture& f) { f.process(EvDisconnectFromDevice()); },
            {"event 102", "core 5", "core 3"}, "velmor::Disconnected"},
        {"shutdown", [](KitFixture& f) { f.process(EvShutdown()); },
            {"event 102", "core 5", "core 3", "core 1"}, "velmor::Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases end outside the scan, so each begins with a new machine.
        rebuild();
        track();
        takeReports();
        c.leave(*this);
        EXPECT_EQ(takeReports(), c.reports);
        EXPECT_EQ(activeState(), c.finalState);
        EXPECT_FALSE(data->scanning);
    }
}

TEST_F(StateMachineTest, DestroyingTheMachineRunsTheExitActions)
{
    track();
    takeReports();
    // The fixture still holds the core, so its calls can be read after the machine is gone.
    data.reset();
    EXPECT_EQ(takeReports(), Reports({"event 102", "core 5", "core 3", "core 1"}));
    const std::vector<std::string> calls = core->calls.entries();
    ASSERT_GE(calls.size(), 3U);
    // Connecting and starting left earlier entries, so just the last three calls are compared.
    EXPECT_THAT(std::vector<std::string>(calls.end() - 3, calls.end()),
        ElementsAre("stop", "closeDevice", "shutdown"));
}

TEST_F(StateMachineTest, StopCodesReachTheListenerFromEngineIdle)
{
    struct Case {
        ENotif notification;
        EError error;
        Reports tail;
    };
    // A notification wins over an error: with both set, "event 106" is told and "error 2" is not.
    // The error is told when there is no notification, and with neither the stop ends at "core 5".
    const std::vector<Case> cases = {
        {ENotif_None, EError_None, {}},
        {ENotif_StopLiftOff, EError_EngineFailure, {"event 106"}},
        {ENotif_None, EError_EngineFailure, {"error 2"}},
        {ENotif_StopBufferFull, EError_None, {"event 107"}},
    };
    // Connecting once is enough, since each case starts and stops its own scan and ends in
    // EngineIdle.
    connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.notification) + "/" + std::to_string(c.error));
        process(EvStartScan(ScanSettings(), false));
        takeReports();
        process(EvStopScan(c.notification, c.error));
        // The code comes after "core 5", so the listener hears the reason when the machine is
        // already idle again.
        Reports expected = {"event 102", "core 5"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(takeReports(), expected);
    }
}

TEST_F(StateMachineTest, FailedStartStopsTheScanWithEngineFailure)
{
    connect();
    takeReports();
    core->startResult = 4003;
    testsupport::RecordingLog log;
    process(EvStartScan(ScanSettings(), false));
    // The paused state is entered before the failed start is dealt with, hence "core 7" first. The
    // rest is what a normal stop with EError_EngineFailure reports.
    EXPECT_EQ(takeReports(), Reports({"core 7", "event 102", "core 5", "error 2"}));
    EXPECT_EQ(activeState(), "velmor::EngineIdle");
    EXPECT_FALSE(data->scanning);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kMachineLogTag, "Could not start the engine"));
}

TEST_F(StateMachineTest, PauseAndResumeWithoutCodesReportOnlyTheState)
{
    startScanning();
    takeReports();
    process(EvResumeScan());
    EXPECT_EQ(takeReports(), Reports({"core 9"}));
    process(EvTrackingSuccess());
    takeReports();
    process(EvTrackingFailure());
    // A tracking failure brings its own "event 105" although the event carries no code. Pausing
    // and resuming report a notification just when given one.
    EXPECT_EQ(takeReports(), Reports({"event 105", "core 9"}));
    process(EvPauseScan());
    EXPECT_EQ(takeReports(), Reports({"core 7"}));
}

// Each case brings a new machine into a state that has no use for the event, then sends it. Events
// are held through their common base class so that different types fit in one table.
TEST_F(StateMachineTest, EventsInTheWrongStateAreDroppedWithTwoWarnings)
{
    struct Case {
        std::function<void(KitFixture&)> reach;
        std::shared_ptr<boost::statechart::event_base> event;
        const char* eventName;
        const char* stateName;
    };
    auto none = [](KitFixture&) {};
    auto initialized = [](KitFixture& f) { f.initialize(); };
    auto connected = [](KitFixture& f) { f.connect(); };
    auto paused = [](KitFixture& f) { f.startScanning(); };
    auto relocalizing = [](KitFixture& f) {
        f.startScanning();
        f.process(EvResumeScan());
    };
    auto tracking = [](KitFixture& f) { f.track(); };
    const std::vector<Case> cases = {
        {none, std::make_shared<EvShutdown>(), "velmor::EvShutdown", "velmor::Idle"},
        {none, std::make_shared<EvConnectToDevice>("x"), "velmor::EvConnectToDevice", "velmor::Idle"},
        {none, std::make_shared<EvStopScan>(), "velmor::EvStopScan", "velmor::Idle"},
        {initialized, std::make_shared<EvInitialize>(QuillpadConfig()), "velmor::EvInitialize",
            "velmor::Disconnected"},
        {initialized, std::make_shared<EvStartScan>(ScanSettings(), false), "velmor::EvStartScan",
            "velmor::Disconnected"},
        {connected, std::make_shared<EvStopScan>(), "velmor::EvStopScan", "velmor::EngineIdle"},
        {connected, std::make_shared<EvConnectToDevice>("x"), "velmor::EvConnectToDevice",
            "velmor::EngineIdle"},
        {paused, std::make_shared<EvStartScan>(ScanSettings(), false), "velmor::EvStartScan",
            "velmor::ScanPaused"},
        {paused, std::make_shared<EvPauseScan>(ENotif_LiftOff), "velmor::EvPauseScan", "velmor::ScanPaused"},
        {relocalizing, std::make_shared<EvResumeScan>(), "velmor::EvResumeScan", "velmor::Relocalizing"},
        {tracking, std::make_shared<EvResumeScan>(), "velmor::EvResumeScan", "velmor::Tracking"},
        {tracking, std::make_shared<EvTrackingSuccess>(), "velmor::EvTrackingSuccess", "velmor::Tracking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.eventName) + " in " + c.stateName);
        rebuild();
        c.reach(*this);
        takeReports();
        // Created after the state is reached, so warnings from getting there are not counted.
        testsupport::RecordingLog log;
        process(*c.event);
        EXPECT_EQ(log.warnings(),
            std::vector<std::string>({std::string("Unconsumed event found: ") + c.eventName,
                std::string("In state: ") + c.stateName}));
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kMachineLogTag, "In state"));
        // One dropped EvPauseScan carries ENotif_LiftOff, so the empty list also shows that the
        // code of a dropped event is not passed on.
        EXPECT_EQ(takeReports(), Reports());
        EXPECT_EQ(activeState(), c.stateName);
    }
}

TEST_F(StateMachineTest, WithoutListenerTheMachineStillMovesAndShutsTheCoreDown)
{
    testsupport::RecordingLog log;
    process(EvInitialize(QuillpadConfig()));
    EXPECT_EQ(activeState(), "velmor::Disconnected");
    // A missing listener is no error while initializing; the errors checked at the end come from
    // later steps.
    EXPECT_TRUE(log.errors().empty());

    process(EvConnectToDevice("x"));
    EXPECT_EQ(activeState(), "velmor::EngineIdle");
    // The state is reached without setting the device up, so no callbacks are registered and the
    // shutdown has no device to close.
    EXPECT_FALSE(core->hasDeviceCallbacks());
    process(EvStartScan(ScanSettings(), false));
    EXPECT_FALSE(data->scanning);

    process(EvShutdown());
    EXPECT_EQ(activeState(), "velmor::Idle");
    const std::vector<std::string> calls = core->calls.entries();
    EXPECT_EQ(calls, std::vector<std::string>({"shutdown"})) << "no device closed, no scan started";
    EXPECT_FALSE(log.errors().empty());
    for (const std::string& error : log.errors())
        EXPECT_EQ(error, "Quillpad listener is a null pointer, this should not happen!");
}

TEST_F(StateMachineTest, ButtonStatesBecomeNotifications)
{
    connect();
    takeReports();
    // State 1 is a press and 0 a release; another value, such as 2, is ignored.
    const std::vector<std::pair<int, Reports>> cases = {
        {1, {"event 2"}},
        {0, {"event 1"}},
        {2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        core->pressButton(c.first);
        EXPECT_EQ(takeReports(), c.second);
    }
}

TEST_F(StateMachineTest, DeviceCallbacksDoNothingOnceTheConnectionIsClosed)
{
    connect();
    process(EvDisconnectFromDevice());
    takeReports();
    core->pressButton(1);
    core->reportConnectionEvent(1);
    EXPECT_EQ(takeReports(), Reports());
    // The connection report is dropped before it marks the link, so nothing is left over for a
    // later connection.
    EXPECT_FALSE(core->connectionLost);
}

TEST_F(StateMachineTest, LostLinkWithoutScanStopsAndDisconnects)
{
    data->machine.start();
    connect();
    takeReports();
    // Code 0 does not count as a lost link, while 1 does.
    core->reportConnectionEvent(0);
    EXPECT_FALSE(core->connectionLost);

    core->reportConnectionEvent(1);
    EXPECT_TRUE(core->connectionLost);
    ASSERT_TRUE(listener.reports.waitFor("core 3"));
    EXPECT_EQ(takeReports(), Reports({"core 3"})) << "no scan to stop: the stop is dropped";
    EXPECT_EQ(activeState(), "velmor::Disconnected");
}

TEST_F(StateMachineTest, LostLinkDuringScanLeavesTheStopToTheScanLoop)
{
    startScanning();
    takeReports();
    // While the scan loop runs, the callback sets the mark and leaves the stop to the loop, which
    // reads that mark.
    core->reportConnectionEvent(1);
    EXPECT_TRUE(core->connectionLost);
    EXPECT_EQ(takeReports(), Reports());
    EXPECT_EQ(activeState(), "velmor::ScanPaused");
}

TEST_F(StateMachineTest, LostLinkAfterTheScanLoopEndedStopsTheScanAndDisconnects)
{
    data->machine.start();
    startScanning();
    takeReports();
    // With the loop gone nobody would read the mark, so the callback has to bring about the stop
    // and the disconnect itself.
    core->loopRunning = false;
    core->reportConnectionEvent(1);
    ASSERT_TRUE(listener.reports.waitFor("core 3"));
    EXPECT_EQ(takeReports(), Reports({"event 102", "core 5", "event 101", "core 3"}));
}

TEST_F(StateMachineTest, LostLinkAsTheScanLoopEndsOnItsOwnIsStillTold)
{
    data->machine.start();
    startScanning();
    takeReports();
    // The loop ends on its own (its image time-out) just as the link is
    // marked lost, too early to read the mark.
    core->onSetConnectionLost = [this] { core->loopRunning = false; };
    // The hook ends the loop while the mark is being set. The callback must therefore look at the
    // loop after marking: looking first, it would see a running loop, leave the stop to it, and
    // the loss would go untold.
    core->reportConnectionEvent(1);
    ASSERT_TRUE(listener.reports.waitFor("core 3"));
    EXPECT_EQ(takeReports(), Reports({"event 102", "core 5", "event 101", "core 3"}));
    core->onSetConnectionLost = nullptr;
}

TEST_F(StateMachineTest, LinkLostWhileTheDeviceIsBeingClosedDoesNotBlockTheClose)
{
    data->machine.start();
    connect();
    takeReports();
    // The device's reader thread reports the lost link as the close ends it,
    // and the close waits for that thread.
    core->onCloseDevice = [this] {
        // The join keeps closeDevice() from returning until the report is done. If the report
        // waited for something the closing thread holds, neither could go on.
        std::thread reader([this] { core->reportConnectionEvent(1); });
        reader.join();
    };
    // The close runs on another thread so that this one can limit how long it waits.
    auto closed = std::async(std::launch::async, [this] { process(EvDisconnectFromDevice()); });
    ASSERT_EQ(closed.wait_for(kWaitBound), std::future_status::ready);
    EXPECT_EQ(takeReports(), Reports({"core 3"}));
    EXPECT_FALSE(core->connectionLost) << "a closing device's reports are ignored";
    core->onCloseDevice = nullptr;
}

TEST_F(StateMachineTest, EachConnectionClearsTheLostMark)
{
    // Stands for a mark left by an earlier connection. Without the reset on connecting, a new scan
    // would find it and take its link for lost.
    core->connectionLost = true;
    connect();
    EXPECT_FALSE(core->connectionLost);
}

} // namespace
} // namespace kittest
