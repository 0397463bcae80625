#include "controller/ControllerAssembly.h"
#include "controller/ControllerFixture.h"

#include "core/kit/Quillpad.h"
#include "core/kit/QuillpadData.h"
#include "scans/store/ScanManager.h"
#include "services/session/SessionEvents.h"
#include "testsupport/Eventually.h"

#include <QImage>
#include <QSignalSpy>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The assembly alone: its parts built from parts of the test's own (fake
// viewer, file output and firmware window, an engine facade that only this
// assembly drives) and joined to one another and to a controller.
namespace {

using controllertest::Calls;
using controllertest::ControllerFixture;
using controllertest::FakeFileOutput;
using controllertest::FakeFirmwareWindow;
using controllertest::FakeViewer;
using shell::ControlWindow;

ScanManager& store()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

class ControllerAssemblyTest : public ControllerFixture {
protected:
    ControllerAssemblyTest()
    {
        makeController();
        shell::ControllerParts parts;
        parts.makeViewer = [this] {
            auto made = std::make_unique<FakeViewer>(joined);
            joinedViewer = made.get();
            ++viewersMade;
            return made;
        };
        joinedOutput = fillFakeParts(parts, joinedFirmware, joined, joinedPresence, joinedRadio, "assembly-");
        assembly = std::make_unique<shell::ControllerAssembly>(
            *controller, parts, assemblyEngine, nullptr, store());
    }
    ~ControllerAssemblyTest() override
    {
        // Ended as the controller ends its own.
        if (assembly) {
            assembly->engineLife.detach();
            assembly->device.stopMachine();
            assembly->engineLife.shutdownNow();
            assembly->device.dropMachine();
            assembly.reset();
        }
        store().clear();
    }

    const velmor::CallbackListenerQuillpad* engineListener()
    {
        const auto config = assemblyEngine.data().configCopy();
        return config ? config->listener : nullptr;
    }

    Calls joined;
    FakeFirmwareWindow joinedFirmware{joined};
    FakeViewer* joinedViewer = nullptr;
    FakeFileOutput* joinedOutput = nullptr;
    int viewersMade = 0;
    std::shared_ptr<platform::presence::ScriptedPresenceSource> joinedPresence
        = std::make_shared<platform::presence::ScriptedPresenceSource>();
    std::shared_ptr<platform::presence::ScriptedWifiRadio> joinedRadio
        = std::make_shared<platform::presence::ScriptedWifiRadio>(true);
    velmor::Quillpad assemblyEngine;
    std::unique_ptr<shell::ControllerAssembly> assembly;
};

// What the engine reports, once on the main thread, reaches this assembly's
// scan control, which drives the viewer its host made last, and its device
// connection, which drives its firmware window.
TEST_F(ControllerAssemblyTest, TheEnginesNotificationsReachTheScanControlAndTheDeviceOfTheAssembly)
{
    assembly->viewer.rebuild();
    assembly->viewer.rebuild(); // as a rebuild of the interface replaces the viewer
    ASSERT_EQ(viewersMade, 2);

    const struct {
        velmor::ENotif notification;
        const char* call;
    } cases[] = {
        {velmor::ENotif_LiftOff, "scan.liftOff"},
        {velmor::ENotif_TouchDown, "scan.touchDown"},
        {velmor::ENotif_TrackingRegained, "scan.scan"},
        {velmor::ENotif_StopBufferFull, "scan.stop"},
        {velmor::ENotif_FirmwareUpgradeStarted, "firmware.start"},
        {velmor::ENotif_FirmwareUpgradeSucceeded, "firmware.finish(1)"},
    };
    for (const auto& c : cases) {
        joined.clear();
        assembly->bridge.processNotification(c.notification);
        EXPECT_EQ(joined, Calls{c.call}) << c.call;
    }
}

// Every part's report is the controller's signal, once, with what the part
// said: a report left unjoined, or joined twice, is a message the user
// never sees, or sees twice.
TEST_F(ControllerAssemblyTest, EachPartsReportBecomesTheControllersSignalOnce)
{
    shell::ControllerAssembly& a = *assembly;
    ControlWindow* c = controller.get();
    QObject dialog;
    const QString path = QStringLiteral("/packages/extra.xpak");
    const QString message = QStringLiteral("The scanner is ready");
    using Spy = std::function<std::unique_ptr<QSignalSpy>()>;
    const struct {
        const char* report;
        std::function<void()> emitIt;
        Spy spy;
        QVariant first; // the controller's signal's first argument, where it has one
    } cases[] = {
        {"intake.newScanImage", [&] { emit a.intake.newScanImage(); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::newScanImage); }, {}},
        {"output.newScanImage", [&] { emit a.output.newScanImage(); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::newScanImage); }, {}},
        {"intake.switchToScanPreview", [&] { emit a.intake.switchToScanPreview(); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::switchToScanPreview); }, {}},
        {"intake.editModeClosed", [&] { emit a.intake.editModeClosed(); },
            [&] { return std::make_unique<QSignalSpy>(c, qOverload<>(&ControlWindow::editModeClosed)); }, {}},
        {"intake.inScanMode", [&] { emit a.intake.inScanMode(true); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::inScanMode); }, true},
        {"intake.showMessage", [&] { emit a.intake.showMessage(message); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::showMessage); }, message},
        {"scanControl.showMessage", [&] { emit a.scanControl.showMessage(message); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::showMessage); }, message},
        {"scanControl.showTrayMessage",
            [&] {
                emit a.scanControl.showTrayMessage(
                    QStringLiteral("Quillpad"), message, QSystemTrayIcon::Information);
            },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::showTrayMessage); },
            QStringLiteral("Quillpad")},
        {"intake.showUpdateDialog", [&] { emit a.intake.showUpdateDialog(&dialog); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::showUpdateDialog); }, {}},
        {"intake.showIntegratedMessage", [&] { emit a.intake.showIntegratedMessage(message, true, false); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::showIntegratedMessage); }, message},
        {"output.showIntegratedMessage", [&] { emit a.output.showIntegratedMessage(message, false, true); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::showIntegratedMessage); }, message},
        {"intake.clearPreview", [&] { emit a.intake.clearPreview(QStringLiteral("scan")); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::clearPreview); },
            QStringLiteral("scan")},
        {"output.clearPreview", [&] { emit a.output.clearPreview(QStringLiteral("page")); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::clearPreview); },
            QStringLiteral("page")},
        {"intake.signalReInitUi", [&] { emit a.intake.signalReInitUi(); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::signalReInitUi); }, {}},
        {"intake.installXpak", [&] { emit a.intake.installXpak(path); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::installXpak); }, path},
        {"intake.installXskn", [&] { emit a.intake.installXskn(path); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::installXskn); }, path},
        {"packages.installXpak", [&] { emit a.packages.installXpak(path); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::installXpak); }, path},
        {"packages.installXskn", [&] { emit a.packages.installXskn(path); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::installXskn); }, path},
        {"output.newFormatAvailable", [&] { emit a.output.newFormatAvailable(path, 2); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::newFormatAvailable); }, path},
        {"output.startFileProgress", [&] { emit a.output.startFileProgress(3); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::startFileProgress); }, 3},
        {"bridge.quillpadConnected", [&] { emit a.bridge.quillpadConnected(QStringLiteral("Velmor")); },
            [&] { return std::make_unique<QSignalSpy>(c, &ControlWindow::quillpadConnected); },
            QStringLiteral("Velmor")},
    };
    for (const auto& row : cases) {
        const std::unique_ptr<QSignalSpy> spy = row.spy();
        row.emitIt();
        ASSERT_EQ(spy->count(), 1) << row.report;
        if (row.first.isValid()) {
            EXPECT_EQ(spy->at(0).at(0), row.first) << row.report;
        }
    }
}

// The engine's reports leave the bridge on the engine's thread and are the
// controller's signals there, before anything is queued to the main thread.
TEST_F(ControllerAssemblyTest, TheEnginesReportsAreTheControllersSignalsOnTheEnginesThread)
{
    std::thread::id signalledOn;
    QObject::connect(
        controller.get(), &ControlWindow::eventNotif, controller.get(),
        [&](velmor::ENotif) { signalledOn = std::this_thread::get_id(); }, Qt::DirectConnection);
    std::thread::id engineThread;
    std::thread([&] {
        engineThread = std::this_thread::get_id();
        assembly->bridge.eventNotification(velmor::ENotif_LiftOff);
    }).join();
    EXPECT_EQ(signalledOn, engineThread);
}

// The accepted selection is the output's to write, and the scan's handled
// result lets the next scan start.
TEST_F(ControllerAssemblyTest, TheAcceptedSelectionGoesToTheOutputAndTheHandledScanFreesTheScanner)
{
    QSignalSpy cleared(controller.get(), &ControlWindow::clearPreview);
    assembly->scanControl.forbid();

    emit assembly->intake.accepted(QImage(6, 4, QImage::Format_RGB32));
    EXPECT_EQ(joined, (Calls{"output.cancelOcrTasks", "output.startProcessing"}));
    EXPECT_EQ(joinedOutput->processedSizes, std::vector<QSize>{QSize(6, 4)});
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(assembly->scanControl.isReady());

    emit assembly->intake.scanHandled();
    EXPECT_TRUE(assembly->scanControl.isReady());
}

// The session's first deactivation stops this assembly's machine and engine;
// the reactivation makes a new machine and brings its engine up, reporting
// to the controller; a display change reaches the viewer through its scan
// control.
TEST_F(ControllerAssemblyTest, TheSessionStopsAndRenewsTheMachineAndTheEngineOfTheAssembly)
{
    assembly->viewer.rebuild();
    assembly->device.renewMachine();
    const pb_statemachine::Machine* before = assembly->device.machine();
    ASSERT_NE(before, nullptr);

    EXPECT_TRUE(assembly->session.handle(pb_utilities::SuspendEvent::eventType));
    ASSERT_TRUE(testsupport::eventually([&] {
        return lines.count("Leaving void ControlWindow::shutdownQuillpad()") == 1
            && !assembly->engineLife.busy();
    }));

    EXPECT_TRUE(assembly->session.handle(pb_utilities::ResumeEvent::eventType));
    EXPECT_NE(assembly->device.machine(), nullptr);
    EXPECT_NE(assembly->device.machine(), before);
    ASSERT_TRUE(testsupport::eventually([&] {
        return lines.count("Leaving void ControlWindow::initializingQuillpad()") == 1
            && !assembly->engineLife.busy();
    }));
    EXPECT_EQ(engineListener(), controller.get());

    joinedViewer->visible = true;
    joined.clear();
    EXPECT_TRUE(assembly->session.handle(pb_utilities::DisplayChangeEvent::eventType));
    EXPECT_EQ(joined, Calls{"viewer.showWindow"});
}

// The engine's life is the first part to go: an end while the engine comes
// up waits for it, so the engine thread, which starts the device monitor
// when the engine is up, never meets a part that has gone.
TEST_F(ControllerAssemblyTest, AnEndWhileTheEngineComesUpWaitsForItBeforeThePartsGo)
{
    assembly->device.renewMachine();
    assembly->engineLife.startInitialising();
    assembly->device.stopMachine();
    assembly->device.dropMachine();
    assembly.reset();
    EXPECT_EQ(lines.count("Leaving void ControlWindow::initializingQuillpad()"), 1);
    EXPECT_EQ(engineListener(), controller.get());
    assemblyEngine.shutdown();
}

} // namespace
