/*
 * Checks the controller against fakes: the viewer and other partners write what they are asked to
 * do into calls, and log lines are counted through lines. A test builds the controller with
 * makeController(), in most cases adds the viewer with initScanViewer(), then sends it a
 * notification, error or message and compares the record. Work that the controller queues or
 * delays needs the event loop, which a test turns with pump(), runTimersDueWithin() or its own
 * waiting loop. The scan store, the settings and the override cursor are shared by the whole
 * process, so tests that change the store or leave a cursor behind put them back.
 */
#include "controller/ControllerFixture.h"

#include "scans/store/ScanManager.h"
#include "services/session/SessionEvents.h"
#include "shell/device/Machine.h"
#include "testsupport/Eventually.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QDir>
#include <QFile>

#include "foundation/logging/BaseLogger.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include <QCursor>
#include <QTimer>

namespace {

namespace fs = std::filesystem;
using controllertest::Calls;
using controllertest::ControllerFixture;

// Picks out the first of any number of arguments, which has to convert to QString; a signal
// without arguments does not fit.
template <typename First, typename... Rest> QString first(const First& value, const Rest&...)
{
    return value;
}

// The texts (first argument) of every emission of a controller signal.
template <typename... Args>
std::shared_ptr<QStringList> record(
    shell::ControlWindow* controller, void (shell::ControlWindow::*signal)(Args...))
{
    // The list is shared between the caller and the connected lambda, so it stays valid as long as
    // either needs it.
    auto texts = std::make_shared<QStringList>();
    QObject::connect(controller, signal, [texts](auto&&... args) { texts->append(first(args...)); });
    return texts;
}

class ControlWindowTest : public ControllerFixture {
protected:
    void pump() { QCoreApplication::processEvents(); }
    // Runs the event loop until the timers due within `ms` have fired.
    void runTimersDueWithin(int ms)
    {
        bool passed = false;
        QTimer::singleShot(ms, [&] { passed = true; });
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with its own checks.
        ASSERT_TRUE(testsupport::eventually([&] {
            QCoreApplication::processEvents();
            return passed;
        }));
    }
};

TEST_F(ControlWindowTest, EngineNotificationsGiveTheirActions)
{
    makeController();
    controller->initScanViewer();
    // Each row pairs a notification with the complete list of calls it may cause. An empty list
    // means that nothing may happen, as for the released button and for the number 999.
    const struct {
        velmor::ENotif notification;
        Calls expected;
    } cases[] = {
        {velmor::ENotif_LiftOff, {"scan.liftOff"}},
        {velmor::ENotif_TouchDown, {"scan.touchDown"}},
        {velmor::ENotif_StopConnectionLost, {"scan.stop"}},
        {velmor::ENotif_StopLiftOff, {"scan.stop"}},
        {velmor::ENotif_StopBufferFull, {"scan.stop"}},
        {velmor::ENotif_StopEmptyScan, {"scan.stop", "edit.closeWithCancel"}},
        {velmor::ENotif_TrackingRegained, {"scan.scan"}},
        {velmor::ENotif_FirmwareUpgradeStarted, {"firmware.start"}},
        {velmor::ENotif_FirmwareUpgradeSucceeded, {"firmware.finish(1)"}},
        {velmor::ENotif_FirmwareUpgradeFailed, {"firmware.finish(0)"}},
        {velmor::ENotif_ButtonReleased, {}},
        {velmor::ENotif_TrackingLost, {}},
        {static_cast<velmor::ENotif>(999), {}},
    };
    // With no function set, closing the edit view is only recorded and starts no further reaction
    // in the controller.
    viewer->edit.onClose = nullptr;
    for (const auto& c : cases) {
        // Emptied for each row, so that the comparison covers this notification alone.
        calls.clear();
        controller->processNotification(c.notification);
        EXPECT_EQ(calls, c.expected) << "notification " << c.notification;
    }
}

TEST_F(ControlWindowTest, AScanThatEndsEmptyAllowsTheNextScan)
{
    makeController();
    controller->initScanViewer();
    viewer->edit.onClose = nullptr;
    // Scanning is disabled first, so that the notification has something to undo.
    controller->disableScanning();
    controller->processNotification(velmor::ENotif_StopEmptyScan);
    EXPECT_TRUE(controller->isReadyToScan());
}

TEST_F(ControlWindowTest, AScanTheEngineDoesNotStartGivesTheCursorAndTheScannerBack)
{
    // The facade has no preview surface: it ignores the start request.
    makeController();
    controller->initScanViewer();
    const auto told = record(controller.get(), &shell::ControlWindow::showMessage);
    const auto tray = record(controller.get(), &shell::ControlWindow::showTrayMessage);

    controller->scanButtonPress();

    // Null means that the whole stack of override cursors is empty, not just that one cursor was
    // taken back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(controller->isReadyToScan());
    EXPECT_EQ(told->size(), 1);
    // The order matters: the viewer is switched and shown before the scan starts, and the stop
    // follows because the engine never began.
    EXPECT_EQ(calls,
        (Calls{"scan.readPainterType", "viewer.setMode(3)", "output.wait", "viewer.showWindow", "scan.start",
            "scan.stop"}));
    // The next press tries again instead of asking to close a window.
    controller->scanButtonPress();
    EXPECT_EQ(tray->size(), 0);
    // The second press gives a second message, which shows that the failed start did not leave the
    // controller believing a scan is running.
    EXPECT_EQ(told->size(), 2);
}

TEST_F(ControlWindowTest, ScanningDisabledByTheWindowManagerOnlyShowsTheTrayMessage)
{
    makeController();
    controller->initScanViewer();
    // Connected by hand because record() keeps the first argument, and the text of interest is the
    // second one here.
    auto tray = std::make_shared<QStringList>();
    QObject::connect(controller.get(), &shell::ControlWindow::showTrayMessage,
        [tray](
            const QString&, const QString& message, QSystemTrayIcon::MessageIcon) { tray->append(message); });
    controller->disableScanning();
    controller->scanButtonPress();
    ASSERT_EQ(tray->size(), 1);
    EXPECT_EQ(tray->at(0), QStringLiteral("Please close the most recent Quillpad window before scanning."));
    // The refused press must not touch the viewer at all.
    EXPECT_TRUE(calls.empty());

    controller->enableScanning();
    controller->scanButtonPress();
    // The count stays at 1: the press after enabling starts a scan and adds no tray message.
    EXPECT_EQ(tray->size(), 1);
    EXPECT_FALSE(calls.empty());
}

TEST_F(ControlWindowTest, ARepeatedCloseRequestGivesOneStopUntilTheNextScanStarts)
{
    makeController();
    controller->initScanViewer();
    controller->tryToCloseScan();
    controller->tryToCloseScan();
    // The stop is delayed, so it appears in the log only after the timers have run. Two requests
    // before that give one line.
    runTimersDueWithin(1000);
    EXPECT_EQ(lines.count("stopScanning"), 1);

    controller->tryToCloseScan();
    runTimersDueWithin(1000);
    // A third request after the stop still adds nothing, so the count stays at 1 until a new scan
    // starts.
    EXPECT_EQ(lines.count("stopScanning"), 1);

    controller->scanButtonPress(); // starting a scan arms the delayed stop again
    controller->tryToCloseScan();
    runTimersDueWithin(1000);
    // One stop from before the scan and one from after it make 2.
    EXPECT_EQ(lines.count("stopScanning"), 2);
}

TEST_F(ControlWindowTest, ScannerErrorsRestoreTheInterfaceAndRecordTheirText)
{
    makeController();
    controller->initScanViewer();
    // The rows run in order on one controller, and message is the last error text expected after
    // each row. It can therefore come from an earlier row: 3010 leaves an empty text, 5002 sets
    // the graphics text, and 3002 and 0 leave that text standing.
    const struct {
        int code;
        bool editOpen;
        Calls expected;
        QString message;
    } cases[] = {
        {2007, true, {"edit.closeWithCancel"},
            QStringLiteral(
                "There might be a conflict with a running camera.\nPlease make sure other cameras are "
                "turned off and try again.")},
        {3010, false, {}, QString()},
        {5002, true, {"edit.closeWithCancel"},
            QStringLiteral(
                "The software encountered a problem with the visualization of the scan. Please try to "
                "update your graphics card and OpenGL drivers.")},
        {3002, true, {"edit.closeWithCancel"},
            QStringLiteral(
                "The software encountered a problem with the visualization of the scan. Please try to "
                "update your graphics card and OpenGL drivers.")}, // suppressed: unchanged
        {0, true, {},
            QStringLiteral("The software encountered a problem with the visualization of the scan. Please "
                           "try to update your graphics card and OpenGL drivers.")},
    };
    viewer->visible = true;
    viewer->edit.onClose = nullptr;
    for (const auto& c : cases) {
        calls.clear();
        // Decides whether the error finds an edit view to close: 3010 comes with none open, so no
        // close call is expected.
        viewer->edit.active = c.editOpen;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Two cursors are stacked so that restoring just one of them would be noticed.
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        controller->handleScannerError(c.code);
        EXPECT_EQ(calls, c.expected) << c.code;
        EXPECT_EQ(controller->lastErrorMessage(), c.message) << c.code;
        // Code 0 is the only row in which the cursors must remain; any real error has to clear
        // them all.
        EXPECT_EQ(QGuiApplication::overrideCursor() == nullptr, c.code != 0) << c.code;
        // Empties what the row for code 0 leaves behind, so that it does not reach the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

TEST_F(ControlWindowTest, OnlyTheMemoryErrorResetsTheScanStoresErrorCount)
{
    makeController();
    ScanManager& store = *pb_utilities::GenericLazySingleton<ScanManager>::instance();
    store.addScan(QImage()); // counts as out of memory
    // Makes sure that the count is really raised; otherwise the checks below would pass without
    // showing anything.
    ASSERT_FALSE(store.isMemoryOk());
    controller->handleScannerError(8000);
    // 8000 must leave the count alone; only 8001, tried next, resets it.
    EXPECT_FALSE(store.isMemoryOk());
    controller->handleScannerError(8001);
    EXPECT_TRUE(store.isMemoryOk());
    store.clear();
}

TEST_F(ControlWindowTest, AnErrorRaisedWhileTheEditViewClosesIsHandledAfterTheFirst)
{
    makeController();
    controller->initScanViewer();
    viewer->visible = true;
    viewer->edit.active = true;
    // The fake raises a second error from inside the close that the first one causes, so
    // handleScannerError() is entered again before it has returned. The view is marked inactive
    // first, so the second error finds nothing to close.
    viewer->edit.onClose = [this](int) {
        viewer->edit.active = false;
        controller->handleScannerError(3000);
    };
    controller->handleScannerError(2007);
    // The nested call has not replaced the text yet: it waits for the event loop, which pump()
    // turns next.
    EXPECT_TRUE(controller->lastErrorMessage().startsWith(QStringLiteral("There might be a conflict")));
    pump();
    EXPECT_EQ(controller->lastErrorMessage(),
        QStringLiteral(
            "There seems to be invalid data on your scan device. Please contact the support team."));
}

TEST_F(ControlWindowTest, EngineStatesMoveTheDeviceConnectionMachine)
{
    presence->setPowered(true);
    presence->setPaired({{"Quillpad 1", "00:11:22:33:44:55", true}});
    makeController();
    const auto connected = record(controller.get(), &shell::ControlWindow::quillpadConnected);
    controller->init();
    // The engine states below are sent only once the machine has found the paired scanner and is
    // waiting for a connection.
    ASSERT_TRUE(
        testsupport::eventually([&] { return controller->deviceState() == EDeviceState_Connecting; }));

    // Each step starts from the state the previous one left: connecting leads to ready, running to
    // scanning, idle back to ready, and the disconnect back to connecting.
    const struct {
        velmor::ECoreState state;
        int deviceState;
    } steps[] = {
        {velmor::ECoreState_Connected, EDeviceState_ReadyToScan},
        {velmor::ECoreState_EngineRunning, EDeviceState_Scanning},
        {velmor::ECoreState_EngineIdle, EDeviceState_ReadyToScan},
        {velmor::ECoreState_Disconnected, EDeviceState_Connecting},
    };
    for (const auto& step : steps) {
        controller->processCoreStateChanged(step.state);
        EXPECT_EQ(controller->deviceState(), step.deviceState) << "engine state " << step.state;
    }
    // The machine is ready twice on this path, after the connection and after the scan, but only
    // the first counts as a new connection.
    EXPECT_EQ(connected->size(), 1);
}

TEST_F(ControlWindowTest, LockSleepWakeUnlockRestartsTheEngineOnce)
{
    makeController();
    controller->init();
    // A restart replaces the machine, so comparing this pointer shows whether one has taken place.
    const pb_statemachine::Machine* first = controller->machine();
    // Takes a temporary event and delivers it directly, so its effect on the machine can be
    // checked on the next line.
    const auto send = [this](QEvent&& event) { QCoreApplication::sendEvent(controller.get(), &event); };

    send(pb_utilities::SessionUnlockEvent()); // unmatched: nothing happens
    send(pb_utilities::SessionLockEvent());
    send(pb_utilities::SuspendEvent());
    send(pb_utilities::ResumeEvent());
    // Locking, suspending and resuming do not restart anything by themselves; the unlock that
    // follows does.
    EXPECT_EQ(controller->machine(), first);
    send(pb_utilities::SessionUnlockEvent());
    EXPECT_NE(controller->machine(), first);
    send(pb_utilities::SessionUnlockEvent()); // unmatched again

    // Two initialisations and one shutdown are expected: the start from init(), then one shutdown
    // and one initialisation for the restart. The wait is on the leaving lines, so that the counts
    // below are taken after the work is finished.
    ASSERT_TRUE(testsupport::eventually([&] {
        return lines.count("Leaving void ControlWindow::initializingQuillpad()") == 2
            && lines.count("Leaving void ControlWindow::shutdownQuillpad()") == 1;
    }));
    // Shows that the last, unmatched unlock began no second restart.
    EXPECT_EQ(lines.count("Entering void ControlWindow::shutdownQuillpad()"), 1);
    EXPECT_EQ(lines.count("Entering void ControlWindow::initializingQuillpad()"), 2);
}

// Only a message the one check accepts asks for a package: what it refuses
// (a relative path, a missing or odd file) never reaches the installer.
TEST_F(ControlWindowTest, MessagesOfALaterStartAskForPackagesOnlyPastTheStartUpsCheck)
{
    makeController();
    const auto xpak = record(controller.get(), &shell::ControlWindow::installXpak);
    const auto xskn = record(controller.get(), &shell::ControlWindow::installXskn);
    const QString package = QString::fromStdString((dir / "pkg.xpak").string());
    const QString skin = QString::fromStdString((dir / "night.xskn").string());
    // Both files really exist, because a missing file would be refused whatever its name.
    for (const QString& path : {package, skin}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04");
    }
    // A folder with a package suffix: the name alone must not be enough.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString((dir / "folder.xpak").string())));
    // Covers a plain word, a relative path, a missing file, a folder, a wrong ending and a text
    // with more after the suffix.
    for (const QString& refused : {QStringLiteral("Show"), QStringLiteral("pkg.xpak"),
             QStringLiteral("/tmp/no-such-file.xpak"), QString::fromStdString((dir / "folder.xpak").string()),
             package + QStringLiteral(".old"), QStringLiteral("x.xpak; rm -rf ~")})
        controller->messageAvailable(refused);
    EXPECT_TRUE(xpak->isEmpty()) << xpak->join(QLatin1Char(' ')).toStdString();
    controller->messageAvailable(package);
    controller->messageAvailable(skin);
    // The lists have been recording since before the refused messages, so one entry in each means
    // that exactly the accepted path came through.
    EXPECT_EQ(*xpak, QStringList{package});
    EXPECT_EQ(*xskn, QStringList{skin});
}

// A package the desktop hands over to open passes the same check as a
// message: only an existing regular file named by its absolute path with a
// package suffix reaches the installer.
TEST_F(ControlWindowTest, FilesToOpenAskForPackagesOnlyPastTheStartUpsCheck)
{
    makeController();
    const auto xpak = record(controller.get(), &shell::ControlWindow::installXpak);
    const auto xskn = record(controller.get(), &shell::ControlWindow::installXskn);
    const QString package = QString::fromStdString((dir / "pkg.xpak").string());
    const QString skin = QString::fromStdString((dir / "night.xskn").string());
    // This file is created too, so its refusal comes from the capital letters in the suffix and
    // not from a missing file.
    const QString upperCase = QString::fromStdString((dir / "PKG.XPAK").string());
    for (const QString& path : {package, skin, upperCase}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04");
    }
    const QString folder = QString::fromStdString((dir / "folder.xskn").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The empty string stands for an open request that names no file.
    for (const QString& refused : {QStringLiteral("/tmp/no-such-file.xpak"), QStringLiteral("pkg.xpak"),
             folder, upperCase, QStringLiteral("/tmp/skin.XSKN"), QString()})
        controller->slotFileOpen(refused);
    EXPECT_TRUE(xpak->isEmpty()) << xpak->join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(xskn->isEmpty()) << xskn->join(QLatin1Char(' ')).toStdString();

    controller->slotFileOpen(package);
    controller->slotFileOpen(skin);
    // Each package appears once and only in the list for its own kind.
    EXPECT_EQ(*xpak, QStringList{package});
    EXPECT_EQ(*xskn, QStringList{skin});
}

TEST_F(ControlWindowTest, AnUpdateMessageDuringAnEditWaitsForTheEditToClose)
{
    makeController();
    controller->initScanViewer();
    const auto shown = record(controller.get(), &shell::ControlWindow::showMessage);
    // The fake viewer now reports an open edit view, which is what holds the messages back.
    viewer->current = shell::ViewerMode::Edit;
    controller->checkUpdateNotification(QStringLiteral("update 1"));
    controller->checkUpdateNotification(QStringLiteral("update 2"));
    EXPECT_EQ(shown->size(), 0);
    controller->editModeClosed(7); // a reason without action still closes the view
    ASSERT_EQ(shown->size(), 1);
    // Only the latest waiting message is kept: "update 2" has replaced "update 1", which is never
    // shown.
    EXPECT_EQ(shown->at(0), QStringLiteral("update 2"));
    controller->editModeClosed(7);
    // The message was used up by the first close, so a second close shows nothing more.
    EXPECT_EQ(shown->size(), 1);
}

TEST_F(ControlWindowTest, AFinishedScanFromAnEngineThreadLeavesNoOverrideCursor)
{
    makeController();
    controller->initScanViewer();
    // Three cursors are stacked, so the finished scan has to clear the whole stack and not only
    // its top.
    for (int i = 0; i < 3; ++i)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Eight pixels by four, at four bytes each, make 128 bytes.
    std::vector<std::uint8_t> pixels(8 * 4 * 4, 0xff);
    const velmor::Image image(pixels.data(), 8, 4, 200, velmor::Rect{1, 1, 4, 2}, 2.5F);
    std::thread engineThread([&] { controller->scanReady(image); });
    // Joined before any event is handled here, so scanReady() has to return without waiting for
    // this thread; the rest of the work follows in the loop below.
    engineThread.join();
    ASSERT_TRUE(testsupport::eventually([&] {
        QCoreApplication::processEvents();
        return controller->isReadyToScan();
    }));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(controller->autoSelection(), QRect(1, 1, 4, 2));
    EXPECT_FLOAT_EQ(controller->autoRotation(), 2.5F);
    const Scan::Pointer scan
        = pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageOriginalPtr();
    ASSERT_TRUE(scan);
    // 200 dots per inch divided by 0.0254 is 7874.016, stored as 7874.
    EXPECT_EQ(scan->getImage().dotsPerMeterX(), 7874);
    // The controller reports the engine's rotation as it came, while the stored scan carries it
    // with the sign turned.
    EXPECT_FLOAT_EQ(scan->angle(), -2.5F);
    pb_utilities::GenericLazySingleton<ScanManager>::instance()->clear();
}

TEST_F(ControlWindowTest, DestructionEndsTheFirstRunAndEmptiesTheTemporaryFolderOfFilesOnly)
{
    pb_utilities::ConfigUi().set(configUi::isFirstRun, true);
    makeController();
    controller->init();
    const fs::path temp = dir / "temp";
    fs::create_directories(temp / "FilePreview_");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the controller goes.
    std::ofstream(temp / "image1.bin") << "swap";
    std::ofstream(temp / "FilePreview_" / "SCAN0001.png") << "kept";
    controller.reset();
    EXPECT_FALSE(pb_utilities::ConfigUi().isFirstRun());
    EXPECT_FALSE(fs::exists(temp / "image1.bin"));
    // Only files lying directly in the folder are removed; a subfolder and its contents stay.
    EXPECT_TRUE(fs::exists(temp / "FilePreview_" / "SCAN0001.png"));
}

TEST_F(ControlWindowTest, DestroyingTheControllerWhileTheEngineLogsIsSafe)
{
    std::atomic<bool> stop{false};
    // Logs without a pause from a second thread, so that the destructor below runs while lines are
    // still arriving.
    std::thread engineLogging([&] {
        while (!stop.load())
            LoggerSingleton::instance().logInfo("./test", "a line of the engine");
    });
    const std::string forwarded = "ControlWindow::logRecievedString: a line of the engine";
    for (int round = 0; round < 5; ++round) {
        // Counted anew in each round: the wait has to see a line forwarded by this round's
        // controller, not one left from an earlier round.
        const int before = lines.count(forwarded);
        makeController();
        controller->init();
        ASSERT_TRUE(testsupport::eventually([&] { return lines.count(forwarded) > before; }));
        controller.reset();
    }
    // The thread reads the local flag by reference, so it has to be stopped and joined before the
    // test returns.
    stop = true;
    engineLogging.join();
}

TEST_F(ControlWindowTest, TheViewersReportsReachTheController)
{
    makeController();
    controller->initScanViewer();
    const shell::ViewerReports reports = viewer->reports;
    // All four functions have to be set before they are called, since calling an empty
    // std::function throws.
    ASSERT_TRUE(reports.stopRequested && reports.tryToCloseScan && reports.viewError && reports.editDone);

    // The live view's stop request acts as the scanner's button.
    reports.stopRequested();
    // Looks for one call among several, because starting a scan records others too.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "viewer.setMode(3)"), calls.end());
    // The started scan can leave override cursors behind, which would otherwise last into the next
    // part.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    viewer->edit.active = true;
    calls.clear();
    reports.viewError(2007);
    // The error takes the same way as handleScannerError(): the open edit view is cancelled and
    // nothing else is called.
    EXPECT_EQ(calls, Calls{"edit.closeWithCancel"});
    EXPECT_TRUE(controller->lastErrorMessage().startsWith(QStringLiteral("There might be a conflict")));
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    // A rebuilt viewer reports to the controller too.
    controller->initScanViewer();
    // The second initScanViewer() has to hand over the reports again.
    EXPECT_TRUE(viewer->reports.editDone);
}

} // namespace
