/*
 * Tests how a device connection turns monitor findings, engine states and firmware notifications
 * into device states and window calls. Presence and Wi-Fi are scripted, so no hardware is touched.
 * A connection starts without a state machine; renewMachine supplies one, and only then do engine
 * states have an effect.
 */
#include "controller/DeviceConnection.h"
#include "controller/FakeViewer.h"

#include "core/kit/Quillpad.h"
#include "presence/ScriptedPresence.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using controllertest::Calls;
using controllertest::FakeFirmwareWindow;

// A connection over a scripted Bluetooth stack and Wi-Fi radio.
class DeviceConnectionTest : public ::testing::Test {
protected:
    // Whatever number the wait function is given, it sleeps 5 ms, which keeps the test quick
    // without a busy loop. The report callback captures the fixture, so the connection must not
    // outlive it; the tests hold it in a local variable.
    std::unique_ptr<shell::DeviceConnection> make(shell::FirmwareWindow* window)
    {
        return std::make_unique<shell::DeviceConnection>(engine,
            pb_statemachine::SharedData::Parts{presence,
                [](unsigned) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); },
                {radio, QString::fromStdString((dir / "wifi-state").string()), [] { return false; }}},
            window, [this] { reports.fetch_add(1); });
    }

    testsupport::TempDir dir{"qp-deviceconnection"};
    std::shared_ptr<platform::presence::ScriptedPresenceSource> presence
        = std::make_shared<platform::presence::ScriptedPresenceSource>();
    std::shared_ptr<platform::presence::ScriptedWifiRadio> radio
        = std::make_shared<platform::presence::ScriptedWifiRadio>(true);
    velmor::Quillpad engine;
    // Declared before the firmware window, which keeps a reference to this list.
    Calls calls;
    FakeFirmwareWindow firmware{calls};
    // Atomic, so that a report made on another thread can be counted while the test reads.
    std::atomic<int> reports{0};
};

TEST_F(DeviceConnectionTest, WithoutAMachineTheEnginesStatesAndAStopChangeNothing)
{
    auto connection = make(nullptr);
    EXPECT_EQ(connection->machine(), nullptr);
    for (const velmor::ECoreState state : {velmor::ECoreState_Connected, velmor::ECoreState_EngineRunning,
             velmor::ECoreState_EngineIdle, velmor::ECoreState_Disconnected})
        connection->postEngineState(state);
    connection->stopMachine();
    connection->firmwareProgress(50);
    // This is the state given without a machine. It says nothing about the radio, which is on
    // here, as isWifiOn shows.
    EXPECT_EQ(connection->state(), EDeviceState_NetworkOff);
    EXPECT_EQ(reports.load(), 0);
    EXPECT_TRUE(connection->isWifiOn());
}

// The paired scanner found by the monitor makes the machine connect; the
// engine's states move it on; each new state is reported.
TEST_F(DeviceConnectionTest, TheMonitorAndTheEnginesStatesMoveTheMachine)
{
    // The scanner is powered and paired before the monitor starts, so its very first look can
    // already find it.
    presence->setPowered(true);
    presence->setPaired({{"Quillpad 1", "00:11:22:33:44:55", true}});
    auto connection = make(nullptr);
    connection->renewMachine();
    // Kept only to compare addresses after the renewal; it must not be dereferenced once the
    // machine is stopped.
    const pb_statemachine::Machine* first = connection->machine();
    ASSERT_NE(first, nullptr);
    connection->startMonitor();
    ASSERT_TRUE(testsupport::eventually([&] { return connection->state() == EDeviceState_Connecting; }));
    // Taken once Connecting is reached, so that the later comparison asks for reports beyond those
    // of the first connection steps. The states after this point are checked without waiting:
    // postEngineState has to move the machine before it returns.
    const int before = reports.load();
    connection->postEngineState(velmor::ECoreState_Connected);
    EXPECT_EQ(connection->state(), EDeviceState_ReadyToScan);
    connection->postEngineState(velmor::ECoreState_EngineRunning);
    EXPECT_EQ(connection->state(), EDeviceState_Scanning);
    EXPECT_GT(reports.load(), before);
    connection->stopMonitor();
    connection->stopMachine();
    connection->renewMachine();
    EXPECT_NE(connection->machine(), first);
}

TEST_F(DeviceConnectionTest, AFirmwareUpgradeShowsInTheFirmwareWindow)
{
    const struct {
        velmor::ENotif notification;
        Calls expected;
    } cases[] = {
        {velmor::ENotif_FirmwareUpgradeStarted, {"firmware.start"}},
        {velmor::ENotif_FirmwareUpgradeSucceeded, {"firmware.finish(1)"}},
        {velmor::ENotif_FirmwareUpgradeFailed, {"firmware.finish(0)"}},
    };
    auto connection = make(&firmware);
    // The same notifications go to a connection with a null window, which has to accept them. It
    // must add nothing to the list either, since the comparison is exact.
    auto windowless = make(nullptr);
    for (const auto& c : cases) {
        calls.clear();
        connection->firmwareUpgrade(c.notification);
        windowless->firmwareUpgrade(c.notification);
        EXPECT_EQ(calls, c.expected) << c.notification;
    }
}

} // namespace
