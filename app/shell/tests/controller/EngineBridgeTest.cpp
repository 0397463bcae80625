/*
 * Checks the step between the engine's callbacks and the user interface. Signals are emitted
 * straight from the calling engine thread, while work on the cursor waits until the main thread
 * handles its events. Notifications processed on the main thread reach the scan view through the
 * scan control and the firmware window through the device connection. Both fakes write to one call
 * list, which the tests compare.
 */
#include "controller/EngineBridge.h"
#include "controller/DeviceConnection.h"
#include "controller/FakeViewer.h"
#include "controller/ScanControl.h"

#include "core/kit/Quillpad.h"
#include "presence/ScriptedPresence.h"
#include "scans/store/ScanManager.h"
#include "shell/controller/ScanRecordings.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <thread>

namespace {

using controllertest::Calls;
using controllertest::FakeFirmwareWindow;
using controllertest::FakeViewer;

class EngineBridgeTest : public ::testing::Test {
protected:
    EngineBridgeTest()
    {
        auto made = std::make_unique<FakeViewer>(calls);
        viewer = std::move(made);
    }
    // The scan store and the stack of override cursors belong to the whole process. The loop is
    // needed because each restore takes off one cursor only.
    ~EngineBridgeTest() override
    {
        pb_utilities::GenericLazySingleton<ScanManager>::instance()->clear();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    testsupport::TempDir dir{"qp-enginebridge"};
    Calls calls;
    // Still null while the members below are built, since the constructor body fills it
    // afterwards. The scan control refers to this pointer itself, a unique_ptr being impossible to
    // copy, and so sees the viewer later.
    std::unique_ptr<shell::Viewer> viewer;
    FakeFirmwareWindow firmware{calls};
    velmor::Quillpad engine;
    shell::ScanRecordings recordings{QString::fromStdString((dir / "logs").string())};
    shell::ScanControl control{
        {engine, viewer, nullptr, *pb_utilities::GenericLazySingleton<ScanManager>::instance(), recordings,
            [] { return QStringLiteral("Scanpad"); }}};
    shell::DeviceConnection device{engine,
        pb_statemachine::SharedData::Parts{std::make_shared<platform::presence::ScriptedPresenceSource>(),
            [](unsigned) {},
            {std::make_shared<platform::presence::ScriptedWifiRadio>(true),
                QString::fromStdString((dir / "wifi-state").string()), [] { return false; }}},
        &firmware, {}};
    // Declared last because it refers to the engine, control and device above; members are
    // destroyed in reverse order, so it goes before them.
    shell::EngineBridge bridge{engine, control, device};
};

// The reports leave on the engine's thread; the cursors, which are GUI
// state, are given back on the main thread only.
TEST_F(EngineBridgeTest, ReportsLeaveOnTheEnginesThreadAndCursorsComeBackOnTheMainThread)
{
    std::thread::id emittedOn;
    std::optional<velmor::Image> delivered;
    // A lambda connected without a context object runs directly on the emitting thread, which is
    // what lets the test see where the signal came from.
    QObject::connect(&bridge, &shell::EngineBridge::eventNotif,
        [&](velmor::ENotif) { emittedOn = std::this_thread::get_id(); });
    QObject::connect(
        &bridge, &shell::EngineBridge::signalScanReady, [&](velmor::Image image) { delivered = image; });
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::uint8_t> pixels(4 * 2 * 4, 0x80);
    std::thread::id engineThread;
    // The join comes before the results are read, so the variables written on the engine thread
    // need no lock. The main thread handles no events meanwhile.
    std::thread([&] {
        engineThread = std::this_thread::get_id();
        bridge.eventNotification(velmor::ENotif_LiftOff);
        bridge.scanReady(velmor::Image(pixels.data(), 4, 2, 100, velmor::Rect{0, 0, 4, 2}, 0.0F));
    }).join();
    EXPECT_EQ(emittedOn, engineThread);
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(delivered->getWidth(), 4U);
    // The engine thread has finished but the cursor is still set, which shows that it was not
    // restored from there.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Restoring needs the main thread's event loop, so every attempt first handles the pending
    // events.
    ASSERT_TRUE(testsupport::eventually([] {
        QCoreApplication::processEvents();
        return QGuiApplication::overrideCursor() == nullptr;
    }));
}

TEST_F(EngineBridgeTest, OnTheMainThreadNotificationsReachTheirWindows)
{
    // Regained tracking is expected as "scan.scan", the name under which the fake records
    // resumeScanning. A released button must leave the list empty.
    const struct {
        velmor::ENotif notification;
        Calls expected;
    } cases[] = {
        {velmor::ENotif_FirmwareUpgradeStarted, {"firmware.start"}},
        {velmor::ENotif_FirmwareUpgradeFailed, {"firmware.finish(0)"}},
        {velmor::ENotif_TouchDown, {"scan.touchDown"}},
        {velmor::ENotif_TrackingRegained, {"scan.scan"}},
        {velmor::ENotif_ButtonReleased, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        bridge.processNotification(c.notification);
        EXPECT_EQ(calls, c.expected) << c.notification;
    }
    // Three states are passed in, but just one of them may announce a connected device.
    int connected = 0;
    QObject::connect(&bridge, &shell::EngineBridge::quillpadConnected, [&](const QString&) { ++connected; });
    for (const velmor::ECoreState state :
        {velmor::ECoreState_Disconnected, velmor::ECoreState_Connected, velmor::ECoreState_EngineIdle})
        bridge.processCoreStateChanged(state);
    EXPECT_EQ(connected, 1);
}

} // namespace
