/*
 * Checks when scan control lets a scan start and what it asks of the windows, the file output and
 * the engine while doing so. The fakes write what they are asked into one shared list of calls, so
 * a test can compare the order across them. Pressing the button runs the whole start; as the
 * engine here never begins a scan, the same press also has to undo it. Messages to the user arrive
 * as signals and are collected apart from the calls.
 */
#include "controller/ScanControl.h"
#include "controller/FakeViewer.h"

#include "core/kit/Quillpad.h"
#include "scans/store/ScanManager.h"
#include "shell/controller/ScanRecordings.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

using controllertest::Calls;
using controllertest::FakeFileOutput;
using controllertest::FakeViewer;

// Scan control over a facade without a preview surface (it ignores every
// start request) and the fake windows.
class ScanControlTest : public ::testing::Test {
protected:
    ScanControlTest()
    {
        auto made = std::make_unique<FakeViewer>(calls);
        fake = made.get();
        viewer = std::move(made);
    }
    // Override cursors form a stack shared by the whole application and each restore removes one,
    // so the loop runs until none is left for later tests.
    ~ScanControlTest() override
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    void press() { control.buttonPressed(); }

    testsupport::TempDir dir{"qp-scancontrol"};
    Calls calls;
    std::unique_ptr<shell::Viewer> viewer;
    FakeViewer* fake = nullptr;
    FakeFileOutput output{calls};
    velmor::Quillpad engine;
    shell::ScanRecordings recordings{QString::fromStdString((dir / "logs").string())};
    std::vector<QString> trayMessages;
    std::vector<QString> messages;
    // Declared last, so it is built after everything it is given and destroyed first. It gets the
    // owning viewer pointer by reference, which is how a later viewer.reset() becomes visible to
    // it.
    shell::ScanControl control{
        {engine, viewer, &output, *pb_utilities::GenericLazySingleton<ScanManager>::instance(), recordings,
            [] { return QStringLiteral("Scanpad"); }}};
};

// Before the window manager has said anything the first scan may start, but
// the controller is not yet "ready to scan": only a handled result or the
// window manager makes it so.
TEST_F(ScanControlTest, TheFirstScanMayStartBeforeAnyoneAllowedIt)
{
    EXPECT_FALSE(control.forbidden());
    EXPECT_FALSE(control.isReady());
    control.forbid();
    EXPECT_TRUE(control.forbidden());
    control.allow();
    EXPECT_TRUE(control.isReady());
}

TEST_F(ScanControlTest, AForbiddenScanOnlySaysSoAndAnIgnoredStartGivesEverythingBack)
{
    QObject::connect(&control, &shell::ScanControl::showTrayMessage,
        [this](const QString& title, const QString& message, QSystemTrayIcon::MessageIcon) {
            EXPECT_EQ(title, QStringLiteral("Scanpad"));
            trayMessages.push_back(message);
        });
    QObject::connect(&control, &shell::ScanControl::showMessage,
        [this](const QString& message) { messages.push_back(message); });
    control.forbid();
    press();
    ASSERT_EQ(trayMessages.size(), 1U);
    EXPECT_EQ(
        trayMessages[0], QStringLiteral("Please close the most recent Scanpad window before scanning."));
    // The refused press must not have touched the viewer or the file output at all.
    EXPECT_TRUE(calls.empty());

    control.allow();
    press();
    // No events are processed between the press and this check, so "scan.stop" belongs to the same
    // press. The restored cursor and the ready state below complete the undoing.
    EXPECT_EQ(calls,
        (Calls{"scan.readPainterType", "viewer.setMode(3)", "output.wait", "viewer.showWindow", "scan.start",
            "scan.stop"}));
    EXPECT_EQ(messages.size(), 1U);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(control.isReady());
}

TEST_F(ScanControlTest, TheScreensChangingShowsAVisibleViewerAgainAndLeavesAHiddenOneHidden)
{
    for (const bool visible : {true, false}) {
        calls.clear();
        fake->visible = visible;
        control.displayChanged();
        EXPECT_EQ(calls, visible ? Calls{"viewer.showWindow"} : Calls{}) << visible;
    }
}

TEST_F(ScanControlTest, WithoutAViewerTheEnginesReportsAreSafe)
{
    // Empties the very pointer that the control refers to, so each call below meets a null viewer.
    viewer.reset();
    for (const velmor::ENotif notification : {velmor::ENotif_LiftOff, velmor::ENotif_TouchDown,
             velmor::ENotif_StopLiftOff, velmor::ENotif_StopEmptyScan, velmor::ENotif_TrackingRegained})
        control.engineNotification(notification);
    control.displayChanged();
    control.stop();
    EXPECT_TRUE(control.isReady()); // the empty scan allowed the next
}

} // namespace
