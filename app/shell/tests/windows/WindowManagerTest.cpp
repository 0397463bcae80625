/*
 * Checks how WindowManager turns the opening and closing of windows into one active state, and how
 * that state switches scanning. Tests register windows with addWindow() or set runners for the
 * save, print and extension objects, then mostly ask for them through show(). The fixture records
 * the manager's signals in emitted and the slot calls in FakeController::calls, so one opening and
 * closing reads active, disableScan, inactive, enableScan. A modal dialog blocks show(), so
 * whatever must happen while one is open is queued on a timer first.
 */
#include "shell/windows/WindowManager.h"

#include "testsupport/QtMessages.h"
#include "testsupport/RecordingAppender.h"

#include "services/usage/UtilizationLogger.h"
#include "testsupport/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands for the controller: records what the manager switched.
class FakeController : public QObject {
    Q_OBJECT
public:
    QStringList calls;
public slots:
    void disableScanning() { calls << QStringLiteral("disable"); }
    void enableScanning() { calls << QStringLiteral("enable"); }
};

// Stands for the extension host.
class FakeExtensionHost : public QObject {
    Q_OBJECT
signals:
    void uiOpened();
    void uiClosed();
};

// Closes the application's modal dialog with Escape, as the user would,
// once it is up.
void escapeModalWhenShown()
{
    // A zero timer fires once an event loop runs. If no modal dialog is up by then it queues
    // itself again, so call this only where a modal dialog is sure to follow.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            escapeModalWhenShown();
    });
}

class WindowManagerTest : public ::testing::Test {
protected:
    WindowManagerTest()
    {
        manager = new shell::WindowManager(&mainWindow);
        manager->connectScanning(&controller);
        QObject::connect(manager, &shell::WindowManager::active, [this] { emitted << "active"; });
        QObject::connect(manager, &shell::WindowManager::inactive, [this] { emitted << "inactive"; });
        QObject::connect(manager, &shell::WindowManager::disableScan, [this] { emitted << "disableScan"; });
        QObject::connect(manager, &shell::WindowManager::enableScan, [this] { emitted << "enableScan"; });
        manager->setActivateApplication([this] { activated = true; });
    }
    ~WindowManagerTest() override
    {
        // Deleted in the destructor body, while the window, the controller and the list that its
        // connections use still exist.
        delete manager;
        // The flag outlives the fixture; a test that turned it on must not leave it on for the
        // next.
        Logging::Secret::setMeasurementEnabled(false);
    }

    // A button on the main window that asks the manager to show `object`,
    // as the main window's menu actions do.
    QPushButton* addOpener(QObject* object)
    {
        auto* button = new QPushButton(&mainWindow);
        // With manager as the context object the connection ends when the manager is deleted,
        // although the button lives on until mainWindow goes.
        QObject::connect(button, &QPushButton::clicked, manager, [this, object] { manager->show(object); });
        mainWindow.layout()->addWidget(button);
        return button;
    }

    QWidget mainWindow;
    QVBoxLayout* layout = new QVBoxLayout(&mainWindow);
    FakeController controller;
    shell::WindowManager* manager = nullptr;
    QStringList emitted;
    bool activated = false;
};

TEST_F(WindowManagerTest, OpeningAndClosingARegisteredDialogDisablesThenEnablesScanningOnce)
{
    QDialog about;
    manager->addWindow(&about, QStringLiteral("AboutDialog"));
    QPushButton* open = addOpener(&about);
    mainWindow.show();
    ASSERT_TRUE(testsupport::windowExposed(&mainWindow));

    bool wasActiveWhileOpen = false;
    // Queued ahead of the Escape timer, so the state is read while the dialog is still open; both
    // fire inside the dialog's own event loop.
    QTimer::singleShot(
        0, [&] { wasActiveWhileOpen = manager->state() == shell::WindowManager::EState_Active; });
    escapeModalWhenShown();
    // The dialog runs modally: the click returns once it is closed.
    QTest::mouseClick(open, Qt::LeftButton);

    EXPECT_TRUE(wasActiveWhileOpen);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Inactive);
    // Four signals in this order and no repeats: scanning is switched after the state signal, once
    // each way.
    EXPECT_EQ(emitted, QStringList({"active", "disableScan", "inactive", "enableScan"}));
    EXPECT_EQ(controller.calls, QStringList({"disable", "enable"}));
}

TEST_F(WindowManagerTest, ASecondWindowIsRefusedWhileOneIsOpen)
{
    QDialog updater;
    QDialog settings;
    manager->addWindow(&updater, QStringLiteral("UpdaterDialog"));
    manager->addWindow(&settings, QStringLiteral("SettingsDialog"));
    manager->setUpdaterDialog(&updater);
    manager->setSettingsDialog(&settings, &mainWindow);
    QPushButton* openUpdater = addOpener(&updater);
    QPushButton* openSettings = addOpener(&settings);
    mainWindow.show();
    ASSERT_TRUE(testsupport::windowExposed(&mainWindow));

    // The updater's dialog opens modeless: the click returns with it open.
    QTest::mouseClick(openUpdater, Qt::LeftButton);
    ASSERT_TRUE(updater.isVisible());
    EXPECT_FALSE(updater.isModal());

    // Recording starts after the first window has opened, so the texts found below come from the
    // refused requests.
    testsupport::QtMessages messages(testsupport::QtMessages::PassOn::AllButDebug);
    QTest::mouseClick(openSettings, Qt::LeftButton);
    EXPECT_FALSE(settings.isVisible());
    EXPECT_TRUE(messages.contains(QStringLiteral("Maximum number of windows is exceeded: 1")));
    // Asking for the open one again is refused the same way.
    messages.clear();
    QTest::mouseClick(openUpdater, Qt::LeftButton);
    EXPECT_TRUE(messages.contains(QStringLiteral("Maximum number of windows is exceeded: 1")));

    updater.close();
    // The two refused requests left no trace: the list holds the signals of one opening and one
    // closing.
    EXPECT_EQ(emitted, QStringList({"active", "disableScan", "inactive", "enableScan"}));
}

TEST_F(WindowManagerTest, TheSettingsDialogBringsTheHiddenProgramForwardFirst)
{
    QDialog settings;
    manager->addWindow(&settings, QStringLiteral("SettingsDialog"));
    manager->setSettingsDialog(&settings, &mainWindow);
    ASSERT_FALSE(mainWindow.isVisible());

    bool mainWindowUp = false;
    // Sampled inside the settings dialog's event loop, which shows that the main window was up
    // while the dialog ran and not just afterwards.
    QTimer::singleShot(0, [&] { mainWindowUp = mainWindow.isVisible(); });
    escapeModalWhenShown();
    manager->show(&settings);

    EXPECT_TRUE(activated);
    EXPECT_TRUE(mainWindowUp);
}

TEST_F(WindowManagerTest, TheSaveAndPrintDialogsAndTheExtensionManagerKeepTheProgramActiveWhileTheyRun)
{
    QObject saveDialog;
    QObject printDialog;
    FakeExtensionHost host;
    QImage selection(40, 30, QImage::Format_ARGB32);
    selection.fill(Qt::red);
    QImage printed;
    bool activeDuringRun = true;
    auto recordState = [&] {
        // Once false it stays false, so one run in the wrong state is enough to fail the check
        // after the loop.
        activeDuringRun = activeDuringRun && manager->state() == shell::WindowManager::EState_Active;
    };
    manager->setSaveDialog(&saveDialog, recordState);
    manager->setPrintDialog(&printDialog, [&](const QImage& image) {
        recordState();
        printed = image;
    });
    // Supplies the image for the print runner; comparing printed with selection at the end shows
    // that it went through unchanged.
    manager->setSelectionSource([&] { return selection; });
    manager->setPluginManager(&host, recordState);

    // The cast gives the three pointers one type, QObject*, which the braced list needs; &host
    // alone is a FakeExtensionHost*.
    for (QObject* dialog : {&saveDialog, &printDialog, static_cast<QObject*>(&host)}) {
        emitted.clear();
        manager->show(dialog);
        // show() returns after the runner has, so the state must already be back to inactive.
        EXPECT_EQ(manager->state(), shell::WindowManager::EState_Inactive);
        EXPECT_EQ(emitted, QStringList({"active", "disableScan", "inactive", "enableScan"}));
    }
    EXPECT_TRUE(activeDuringRun);
    EXPECT_EQ(printed, selection);
}

TEST_F(WindowManagerTest, UsageLinesAreWrittenOnlyWhileMeasurementIsOn)
{
    QObject saveDialog;
    QDialog updater;
    manager->setSaveDialog(&saveDialog, [] {});
    manager->addWindow(&updater, QStringLiteral("UpdaterDialog"));
    manager->setUpdaterDialog(&updater);
    testsupport::RecordedLogger usage("Utilization.Application");
    // False comes first because the recorder accumulates: lines written while measuring would
    // still be found in a later round without it.
    for (bool measuring : {false, true}) {
        Logging::Secret::setMeasurementEnabled(measuring);
        manager->show(&saveDialog);
        manager->show(&updater);
        updater.close();
        EXPECT_EQ(usage.contains("Show SaveDialog"), measuring);
        EXPECT_EQ(usage.contains("Show \"UpdaterDialog\""), measuring);
    }
}

TEST_F(WindowManagerTest, ClosingAllEndsAModalDialogThatIsRunning)
{
    QDialog about;
    manager->addWindow(&about, QStringLiteral("AboutDialog"));
    // As the firmware upgrade does before it shows its window.
    QTimer::singleShot(0, manager, &shell::WindowManager::closeAll);
    // Blocks in the modal loop until the queued closeAll() runs there and ends it; without that
    // call the test would not return.
    manager->show(&about);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Inactive);
    EXPECT_EQ(controller.calls, QStringList({"disable", "enable"}));
}

TEST_F(WindowManagerTest, TheExtensionHostsSettingsPageKeepsTheState)
{
    FakeExtensionHost host;
    QDialog about;
    manager->addWindow(&about, QStringLiteral("AboutDialog"));
    manager->setPluginManager(&host, [] {});

    // The host has no window registered with the manager; its two signals alone tell that its page
    // is open or closed.
    emit host.uiOpened();
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Active);
    // A registered window still open keeps the program active.
    about.show();
    // This ends the host's part only; about is still visible, so the state remains active until it
    // is hidden.
    emit host.uiClosed();
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Active);
    about.hide();
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Inactive);
    emit host.uiOpened();
    emit host.uiClosed();
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Inactive);
}

TEST_F(WindowManagerTest, ADestroyedWindowIsForgottenAndTheStateFollowsTheRest)
{
    testsupport::QtMessages messages(testsupport::QtMessages::PassOn::AllButDebug);
    auto doomed = std::make_unique<QWidget>();
    manager->addWindow(doomed.get(), QStringLiteral("Extension"));
    doomed->show();
    ASSERT_EQ(manager->state(), shell::WindowManager::EState_Active);
    // Kept as a lookup key. The widget is gone when isRegistered() is asked, so the pointer must
    // not be dereferenced there.
    QWidget* address = doomed.get();
    doomed.reset();
    EXPECT_FALSE(manager->isRegistered(address));
    EXPECT_EQ(manager->visibleWindowCount(), 0);
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Inactive);
    EXPECT_EQ(controller.calls, QStringList({"disable", "enable"}));
}

TEST_F(WindowManagerTest, AClosedWindowThatRefusesToCloseKeepsTheProgramActive)
{
    class Stubborn : public QWidget {
    protected:
        // An ignored close event makes QWidget::close() leave the widget visible, so the manager
        // must go by visibility and not by the attempt to close.
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    } stubborn;
    manager->addWindow(&stubborn, QStringLiteral("Stubborn"));
    stubborn.show();
    stubborn.close();
    EXPECT_TRUE(stubborn.isVisible());
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Active);
    EXPECT_EQ(controller.calls, QStringList({"disable"}));
}

TEST_F(WindowManagerTest, CloseAllClosesEveryWindowAndRequestsThatCannotBeServedDoNothing)
{
    testsupport::QtMessages messages(testsupport::QtMessages::PassOn::AllButDebug);
    // No window is registered yet, and the null arguments are to be ignored: none of these four
    // calls may emit a state signal.
    manager->closeAll();
    manager->show(nullptr);
    manager->addWindow(nullptr, QStringLiteral("nothing"));
    manager->removeWindow(nullptr);
    EXPECT_TRUE(emitted.isEmpty());

    QWidget unregistered;
    manager->showWidget(&unregistered, true);
    EXPECT_TRUE(messages.contains(QStringLiteral("This widget is not registered: QWidget")));
    EXPECT_FALSE(unregistered.isVisible());
    QObject unknown;
    manager->show(&unknown);
    EXPECT_TRUE(messages.contains(QStringLiteral("This object is not supported yet.")));
    // A refused widget or object leaves a message but does not touch the state.
    EXPECT_TRUE(emitted.isEmpty());

    QWidget extension;
    manager->addWindow(&extension, QStringLiteral("Extension"));
    manager->show(&extension);
    ASSERT_TRUE(extension.isVisible());
    manager->closeAll();
    EXPECT_FALSE(extension.isVisible());
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Inactive);
    EXPECT_EQ(emitted, QStringList({"active", "disableScan", "inactive", "enableScan"}));
}

} // namespace

#include "WindowManagerTest.moc"
