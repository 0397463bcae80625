/*
 * Drives a real ViewerWindow with its scan and edit scenes and checks what comes back through the
 * report callbacks. The fixture makes a new window for each test; showIn() or editNewScan() brings
 * up a scene, input arrives as calls, key presses or mouse clicks, and the callbacks append
 * strings to reports for the tests to compare. The scan store and the painter setting outlive a
 * test, so the fixture sets them on the way in and again on the way out.
 */
#include "shell/viewer/ViewerWindow.h"

#include "scans/edit/EditMode.h"
#include "scans/scanmode/ScanMode.h"
#include "scans/store/ScanManager.h"
#include "scans/viewer/ScanViewer.h"

#include "logbook/GenericLazySingleton.h"
#include "services/settings/ConfigSets.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <core/kit/Quillpad.h>

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Last: inside namespace Core the class Core hides the namespace of the same name.
#include <core/core/WatchedCoreFactory.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

ScanManager& store()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

// The program's viewer as the controller sees it, over the real window and
// scenes; what the views report is recorded as the controller would hear it.
class ViewerWindowTest : public ::testing::Test {
public:
    ViewerWindowTest()
    {
        // The raster painter: no engine draws here.
        pb_utilities::ConfigCore().set(configCore::painterType, 2);
        // Scans left in the singleton store by an earlier test would otherwise be part of this
        // one.
        store().releaseEditModeItems(true, true);
        store().clear();
        window = std::make_unique<shell::ViewerWindow>(&engine);
        // Each callback adds one string, so reports keeps both the order and the number of calls;
        // codes are written as numbers, for example "editDone 1".
        window->setReports(
            {[this] { reports.push_back("stop"); }, [this] { reports.push_back("tryToClose"); },
                [this](int code) { reports.push_back("error " + std::to_string(code)); },
                [this](int reason) { reports.push_back("editDone " + std::to_string(reason)); }});
        window->applyFullscreen(false);
    }
    ~ViewerWindowTest() override
    {
        // The window goes before the store is emptied, so its scenes are gone when the scans are
        // removed.
        window.reset();
        store().releaseEditModeItems(true, true);
        store().clear();
        pb_utilities::ConfigCore().set(configCore::painterType, 0);
    }

    void showIn(shell::ViewerMode mode)
    {
        window->setMode(mode);
        window->showWindow(false);
        // A failed ASSERT leaves this helper only, not the calling test, which goes on with its
        // next line.
        ASSERT_TRUE(testsupport::windowExposed(window->window()));
        // Tests of other processes share the display and take the activation
        // from each other; the scene counts itself active all the same.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window->viewer().scene(), &activate);
    }

    void editNewScan()
    {
        QImage scan(320, 240, QImage::Format_ARGB32);
        scan.fill(QColor(30, 120, 200));
        ASSERT_TRUE(store().addScan(scan));
        window->editView().setNewScan();
        showIn(shell::ViewerMode::Edit);
    }

    // Clicks a widget of the edit scene's tool panel where it shows in the window.
    void clickOnPanel(QWidget* widget)
    {
        Ui::EditMode& edit = window->editMode();
        // The panel lives in the scene through a proxy widget, so the click point goes from widget
        // to panel to scene, and below from scene to viewport. The click then takes the same way
        // through the view as a user's.
        const QPointF scenePoint = edit.toolBarProxy()->mapToScene(
            QPointF(widget->mapTo(edit.toolBarProxy()->widget(), widget->rect().center())));
        QWidget* viewport = window->viewer().viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, window->viewer().mapFromScene(scenePoint));
    }

    // Members are built in this order and destroyed in reverse: the engine takes the factory from
    // holder, and the window takes a pointer to the engine.
    Core::WatchedCoreFactory holder;
    velmor::Quillpad engine{velmor::Quillpad::Parts{holder.factory(), {}}};
    std::unique_ptr<shell::ViewerWindow> window;
    std::vector<std::string> reports;
};

} // namespace

TEST_F(ViewerWindowTest, TheControllersModeAndWindowCallsLandOnTheViewerWindow)
{
    EXPECT_FALSE(window->isVisible());

    showIn(shell::ViewerMode::Scan);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentMode(), shell::ViewerMode::Scan);
    EXPECT_EQ(window->viewer().scene(), &window->scanMode());
    EXPECT_FALSE(window->viewer().isFullscreen());

    window->setMode(shell::ViewerMode::Edit);
    EXPECT_EQ(window->viewer().scene(), &window->editMode());
    window->setMode(shell::ViewerMode::None);
    EXPECT_EQ(window->currentMode(), shell::ViewerMode::Edit) << "no scene is registered for none";

    window->hide();
    EXPECT_FALSE(window->window()->isVisible());
    window->showWindow(false);
    EXPECT_TRUE(window->isVisible());
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ViewerWindowTest, TheLiveScenesRequestsReachTheController)
{
    showIn(shell::ViewerMode::Scan);
    window->scanView().readPainterType(false);
    window->scanView().start();
    EXPECT_TRUE(window->scanMode().isRunning());

    QTest::keyClick(window->window(), Qt::Key_Escape);
    window->scanView().dismissScanMode();
    emit window->scanMode().tryToCloseScan();
    window->scanView().stop();
    EXPECT_FALSE(window->scanMode().isRunning());
    // The list ends with tryToClose, so the stop() called last from the controller's side is not
    // reported back. The two stops before it come from the Escape key and dismissScanMode().
    EXPECT_EQ(reports, (std::vector<std::string>{"stop", "stop", "tryToClose"}));
}

TEST_F(ViewerWindowTest, TheDevicesGuidanceReportsDriveTheLiveScene)
{
    using Call = std::function<void(shell::ScanView&)>;
    using Signal = void (Ui::ScanMode::*)();
    const struct {
        const char* name;
        Call call;
        Signal signal;
    } cases[] = {
        {"lift-off", [](shell::ScanView& v) { v.liftOff(); }, &Ui::ScanMode::liftOff},
        {"touch-down", [](shell::ScanView& v) { v.touchDown(); }, &Ui::ScanMode::touchDown},
        {"tracking regained", [](shell::ScanView& v) { v.resumeScanning(); }, &Ui::ScanMode::scan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy per case counts from zero, so each call must raise its own signal exactly
        // once.
        QSignalSpy spy(&window->scanMode(), c.signal);
        c.call(window->scanView());
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST_F(ViewerWindowTest, TheUsersCloseOfTheEditSceneReachesTheControllerWithItsReason)
{
    // Code 0 is expected for accepting and 1 for cancelling, whether by button, key or the
    // controller's call.
    const struct {
        const char* name;
        std::function<void(ViewerWindowTest&)> close;
        const char* report;
    } cases[] = {
        {"accept button", [](ViewerWindowTest& t) { t.clickOnPanel(t.window->editMode().acceptButton()); },
            "editDone 0"},
        {"cancel button", [](ViewerWindowTest& t) { t.clickOnPanel(t.window->editMode().cancelButton()); },
            "editDone 1"},
        {"return key", [](ViewerWindowTest& t) { QTest::keyClick(t.window->window(), Qt::Key_Return); },
            "editDone 0"},
        {"controller's accept", [](ViewerWindowTest& t) { t.window->editView().closeWithAccept(); },
            "editDone 0"},
        {"controller's cancel", [](ViewerWindowTest& t) { t.window->editView().closeWithCancel(); },
            "editDone 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the comparison below holds only if this close gives exactly one
        // report.
        reports.clear();
        editNewScan();
        EXPECT_TRUE(window->editView().isActive());
        c.close(*this);
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
        EXPECT_FALSE(window->isVisible()) << "the edit scene hides the window as it closes";
        // editNewScan() adds a scan each time round; emptying the store lets the next case start
        // with one again.
        store().clear();
    }
}

TEST_F(ViewerWindowTest, AViewerWithoutReportsOrGoingAwayReportsNothing)
{
    editNewScan();
    // With no callback set, closing must simply skip the report.
    window->setReports({});
    window->editView().closeWithAccept();
    editNewScan();
    // Only the edit-done callback is set. The window is then destroyed with the edit scene still
    // open, and that must not be reported as a close by the user.
    window->setReports({{}, {}, {}, [this](int) { reports.push_back("late"); }});
    window.reset();
    EXPECT_TRUE(reports.empty());
}
