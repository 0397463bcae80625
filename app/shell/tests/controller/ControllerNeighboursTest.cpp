/*
 * Checks what passes between the controller and the neighbours it is given as parts or by a
 * setter. The fixture's constructor plugs them in through adjustParts before the controller is
 * made, then listens to two of the controller's signals. Fakes and listeners write into the same
 * call list as the fake viewer and output, so one comparison covers both the calls and their
 * order. The tests clear that list before the step they look at, because setting up records calls
 * too.
 */
#include "controller/ControllerFixture.h"

#include "scans/store/ScanManager.h"
#include "services/application/CrashHandler.h"

#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QStringList>

#include <algorithm>

#include <string>
#include <vector>

// The controller with the updater, the extension host, the crash handler and
// the main window's closing notice.
namespace {

using controllertest::Calls;
using controllertest::ControllerFixture;

class FakeUpdater : public shell::UpdaterManager {
public:
    explicit FakeUpdater(Calls& calls)
        : m_calls(calls)
    {
    }
    // The same object is returned on each call, so a listener can recognise the dialog by its
    // address.
    QObject* dialog() override { return &updaterDialog; }
    void setScanMode(bool inScan) override
    {
        m_calls.push_back(std::string("updater.setScanMode(") + (inScan ? "true)" : "false)"));
    }
    void fakeUpdate(const QString& vendor) override
    {
        m_calls.push_back("updater.fakeUpdate(" + vendor.toStdString() + ")");
    }

    QObject updaterDialog;

private:
    Calls& m_calls;
};

class FakeCrashHandler : public System::CrashHandlerAbstract {
public:
    void initialize() override { }
    // Keeps the flag of each request, so the size of the list also tells how many were made.
    void sendFeedback(bool alwaysOnTop) override { feedback.push_back(alwaysOnTop); }
    bool writeMinidump() override { return true; }
    std::vector<bool> feedback;
};

class ControllerNeighboursTest : public ControllerFixture {
protected:
    ControllerNeighboursTest()
    {
        // Set before makeController, which reads it once; a later change would not reach this
        // controller. The updater stays the test's own, while the extension component passes to
        // the parts and only a plain pointer is kept.
        adjustParts = [this](shell::ControllerParts& parts) {
            parts.updater = &updater;
            auto actions = std::make_unique<shell::ExtActionComponent>();
            extActions = actions.get();
            parts.extActions = std::move(actions);
            parts.onNewViewer = [this](shell::Viewer&) { calls.push_back("windowManager.newViewer"); };
            parts.showClosingNotice = [this](const QString& notice) { notices << notice; };
        };
        makeController();
        controller->setCrashHandler(&crashHandler);
        QObject::connect(controller.get(), &shell::ControlWindow::showUpdateDialog, [this](QObject* dialog) {
            // A dialog other than the updater's is recorded as "?", which makes the comparison of
            // the calls fail.
            calls.push_back(dialog == &updater.updaterDialog ? "showUpdateDialog" : "?");
        });
        QObject::connect(
            controller.get(), &shell::ControlWindow::showMessage, [this](const QString& message) {
                calls.push_back("showMessage(" + message.toStdString() + ")");
            });
    }
    ~ControllerNeighboursTest() override
    {
        // Ended here and not left to the base class: the updater, the crash handler and the
        // notices are members of this class and are gone by the time the base destructor runs. The
        // scan store is shared by the whole process, so it is emptied for the next test.
        controller.reset();
        pb_utilities::GenericLazySingleton<ScanManager>::instance()->clear();
    }

    // A finished scan, handled as the engine's report reaches the main thread.
    void finishScan()
    {
        std::vector<std::uint8_t> pixels(8 * 4 * 4, 0x80);
        controller->scanReady(velmor::Image(pixels.data(), 8, 4, 200, velmor::Rect{1, 1, 4, 2}, 0.0F));
        // Runs what scanReady left queued for the main thread, so the calls can be checked as soon
        // as this returns.
        QCoreApplication::processEvents();
    }

    FakeUpdater updater{calls};
    FakeCrashHandler crashHandler;
    shell::ExtActionComponent* extActions = nullptr;
    QStringList notices;
};

TEST_F(ControllerNeighboursTest, TheUpdatersRequestsReachTheControllerAndItsStateReachesTheUpdater)
{
    controller->init();
    ASSERT_NE(viewer, nullptr);
    // Cuts the way back from the edit view to the controller. Otherwise accepting the edit below
    // would go on to start the output, and more than the one expected call would be recorded.
    viewer->edit.onClose = nullptr;
    calls.clear();

    emit updater.showMessage(QStringLiteral("An update is ready"));
    emit updater.escapeKeyPressed();
    emit controller->quillpadConnected(QStringLiteral("Velmor"));
    EXPECT_EQ(calls,
        (Calls{"showMessage(An update is ready)", "scan.dismissScanMode", "updater.setScanMode(false)",
            "updater.fakeUpdate(Velmor)"}));

    // The updater opens its dialog: an open edit is accepted first.
    viewer->visible = true;
    viewer->current = shell::ViewerMode::Edit;
    calls.clear();
    emit updater.openingDialog();
    EXPECT_EQ(calls, (Calls{"edit.closeWithAccept"}));
}

TEST_F(ControllerNeighboursTest, AnUpdateDialogWaitsForTheEditOrTheScanInTheWay)
{
    controller->initScanViewer();
    viewer->visible = true;

    // Edit view open: the edit is accepted (and its output started), then
    // the dialog is asked for.
    const Calls acceptedThenDialog{
        "edit.closeWithAccept", "output.cancelOcrTasks", "output.startProcessing", "showUpdateDialog"};
    viewer->current = shell::ViewerMode::Edit;
    calls.clear();
    controller->checkUpdateDialog();
    EXPECT_EQ(calls, acceptedThenDialog);

    // A scan runs: the dialog comes once its result has been accepted, and
    // only once for two requests.
    viewer->current = shell::ViewerMode::Scan;
    controller->checkUpdateDialog();
    controller->checkUpdateDialog();
    // Drops whatever the two requests recorded, so a dialog found below was asked for after the
    // scan finished.
    calls.clear();
    finishScan();
    // Stops the test if there are fewer than four calls, as the subtraction below would then step
    // before the start of the list.
    ASSERT_GE(calls.size(), acceptedThenDialog.size());
    // Only the end of the list is compared, because handling the scan may record calls of its own
    // first. With seven calls, the last four are checked.
    EXPECT_EQ(Calls(calls.end() - acceptedThenDialog.size(), calls.end()), acceptedThenDialog);
    calls.clear();
    finishScan();
    // The waiting request was used up by the first scan, so a second one brings no dialog.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showUpdateDialog"), 0);

    // Nothing in the way: at once.
    viewer->current = shell::ViewerMode::None;
    calls.clear();
    controller->checkUpdateDialog();
    EXPECT_EQ(calls, (Calls{"showUpdateDialog"}));
}

TEST_F(ControllerNeighboursTest, FeedbackIsOfferedOnlyWhenNoScanResultIsOpen)
{
    controller->disableScanning(); // as while a scan's result is not yet handled
    controller->showSendFeedback();
    EXPECT_TRUE(crashHandler.feedback.empty());

    // Gives the flag a known value to compare with. The setting outlives this temporary object,
    // which is why it is reset at the end of the test.
    pb_utilities::ConfigUi().set(configUi::alwaysOnTop, false);
    controller->enableScanning();
    controller->showSendFeedback();
    // Exactly one entry: the request refused earlier was dropped, not kept until scanning was
    // enabled again.
    EXPECT_EQ(crashHandler.feedback, std::vector<bool>{false});
    pb_utilities::ConfigUi().resetProperty(configUi::alwaysOnTop);
}

TEST_F(ControllerNeighboursTest, AnExtensionAskingToDropTheLastScanClearsThePreview)
{
    controller->init();
    // The three signals go into one list, so their order is checked along with their number.
    QStringList seen;
    QObject::connect(controller.get(), &shell::ControlWindow::newScanImage, [&] { seen << "newScanImage"; });
    QObject::connect(controller.get(), &shell::ControlWindow::clearPreview,
        [&](const QString& prefix) { seen << "clearPreview " + prefix; });
    QObject::connect(
        controller.get(), &shell::ControlWindow::signalReInitUi, [&] { seen << "signalReInitUi"; });
    // The prefix expected below is read from the configuration, so the test holds whatever prefix
    // is set.
    emit extActions->cleanImage();
    EXPECT_EQ(seen,
        (QStringList{
            "newScanImage", "clearPreview " + pb_utilities::ConfigUi().filenamePrefix(), "signalReInitUi"}));
}

TEST_F(ControllerNeighboursTest, TheWindowManagerIsToldOfEveryNewViewer)
{
    controller->initScanViewer();
    // The second call replaces the viewer, and the notice has to come again for the new one.
    controller->initScanViewer();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "windowManager.newViewer"), 2);
}

TEST_F(ControllerNeighboursTest, RunningImageSavesAtTheEndShowTheClosingNotice)
{
    controller->init();
    output->saving = true;
    // Destroying the controller is what triggers the notice. The list belongs to the test and can
    // still be read afterwards, but output points to an object the controller owned and must not
    // be used from here on.
    controller.reset();
    EXPECT_EQ(notices, QStringList{"Application will be closed in a few seconds"});
}

} // namespace
