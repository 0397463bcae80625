/*
 * Checks the tray icon's menu, its texts and signals, and the tip on hiding the main window. The
 * fixture hands TrayIcon three callbacks that read or change fixture members, so a test can set
 * the title or see an activation without the real program behind it. clickEntry() opens the menu
 * and clicks an entry by its text, and the tests watch the signals or members that change.
 */
#include "shell/windows/TrayIcon.h"

#include "testsupport/RecordingAppender.h"

#include "testsupport/Windows.h"
#include "veneer/ConfigUi.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TrayIconTest : public ::testing::Test {
protected:
    TrayIconTest()
    {
        // Differs from the title callback's text, so the menu test shows that the entry takes the
        // callback's title and not the window's.
        mainWindow.setWindowTitle(QStringLiteral("Main"));
        shell::TrayIconParts parts;
        parts.windowTitle = [this] { return title; };
        parts.triggerCheckForUpdate = [this] { ++updateChecks; };
        parts.activateApplication = [this] { activated = true; };
        tray = std::make_unique<shell::TrayIcon>(&mainWindow, parts);
    }
    // hideControlWindow() turns this setting off; without the reset a later test might not see the
    // tip.
    ~TrayIconTest() override { pb_utilities::ConfigUi().resetProperty(configUi::notifyOnCloseControlWindow); }

    // The menu's entries top to bottom; "-" for a separator.
    QStringList entries() const
    {
        QStringList texts;
        for (const QAction* action : tray->menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    // Opens the menu and clicks the entry with the text, as the user does.
    void clickEntry(const QString& text)
    {
        QMenu* menu = tray->menu();
        QAction* target = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text)
                target = action;
        // A text that matches no entry ends the helper here, before the null action is used; the
        // calling test still goes on.
        ASSERT_NE(target, nullptr) << text.toStdString();
        menu->popup(QPoint(50, 50));
        ASSERT_TRUE(testsupport::windowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(target).center());
        EXPECT_FALSE(menu->isVisible());
    }

    QWidget mainWindow;
    QString title = QStringLiteral("Quillpad");
    int updateChecks = 0;
    bool activated = false;
    // Declared last, so it is destroyed first, while the window, title and counter its callbacks
    // use still exist.
    std::unique_ptr<shell::TrayIcon> tray;
};

TEST_F(TrayIconTest, TheMenuHoldsItsEntriesAndSeparatorsInOrder)
{
    EXPECT_EQ(entries(),
        QStringList({"Show Quillpad Window", "-", "About", "-", "Preferences...", "-", "Manage Apps...",
            "Check for updates...", "Help", "-", "Quit"}));
}

TEST_F(TrayIconTest, EachEntryAsksForItsWindow)
{
    struct Case {
        const char* entry;
        void (shell::TrayIcon::*signal)();
    };
    const Case cases[] = {
        {"About", &shell::TrayIcon::showAboutWindow},
        {"Preferences...", &shell::TrayIcon::showSettingsWindow},
        {"Manage Apps...", &shell::TrayIcon::showExtensionManager},
        {"Check for updates...", &shell::TrayIcon::showUpdateWindow},
        {"Help", &shell::TrayIcon::showHelp},
        {"Quit", &shell::TrayIcon::closeApplication},
    };
    for (const Case& c : cases) {
        QSignalSpy spy(tray.get(), c.signal);
        QSignalSpy feedback(tray.get(), &shell::TrayIcon::showSendFeedback);
        clickEntry(QString::fromLatin1(c.entry));
        EXPECT_EQ(spy.count(), 1) << c.entry;
        // The feedback signal must stay silent for each of these entries, so an entry wired to it
        // by mistake shows up here.
        EXPECT_EQ(feedback.count(), 0) << c.entry;
    }
    // The update entry also asks the updater for a check.
    EXPECT_EQ(updateChecks, 1);
}

TEST_F(TrayIconTest, TheShowWindowEntryBringsTheHiddenProgramUp)
{
    ASSERT_FALSE(mainWindow.isVisible());
    clickEntry(QStringLiteral("Show Quillpad Window"));
    EXPECT_TRUE(activated);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(TrayIconTest, ALanguageChangeRewritesTheTextsAndTakesTheNewTitle)
{
    title = QStringLiteral("Other Skin");
    // This has to ask the title callback again, since a title kept from construction would still
    // read Quillpad.
    tray->updateLanguage();
    EXPECT_EQ(entries(),
        QStringList({"Show Other Skin Window", "-", "About", "-", "Preferences...", "-", "Manage Apps...",
            "Check for updates", "Help", "-", "Quit"}));
}

TEST_F(TrayIconTest, TheTipOnHidingTheWindowIsShownOnce)
{
    bool tipShown = false;
    QString tipText;
    // Must be queued before hideControlWindow(): the message box runs its own event loop inside
    // that call, and this timer fires there, reads the text and presses Return. Without it the
    // call would wait for a user.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            tipShown = true;
            if (auto* message = qobject_cast<QMessageBox*>(box))
                tipText = message->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    tray->hideControlWindow();
    EXPECT_TRUE(tipShown);
    EXPECT_EQ(tipText, QStringLiteral("Tip: the scan button remains active!"));
    EXPECT_FALSE(pb_utilities::ConfigUi().notifyOnCloseControlWindow());

    // The second time nothing is shown: the call returns at once.
    tipShown = false;
    // No timer is queued to close a box this time, so a second tip would block the call.
    tray->hideControlWindow();
    EXPECT_FALSE(tipShown);
}

TEST(TrayIconWithoutHost, TheLogSaysTheWindowStaysTheWayIn)
{
    // Attached before the tray is built, so lines logged during construction are recorded too.
    testsupport::RecordedLogger log("Ui.TrayIcon");
    QWidget mainWindow;
    shell::TrayIconParts parts;
    parts.trayAvailable = [] { return false; };
    parts.windowTitle = [] { return QStringLiteral("Quillpad"); };
    shell::TrayIcon tray(&mainWindow, parts);
    EXPECT_FALSE(tray.isTrayAvailable());
    EXPECT_TRUE(log.contains("No system tray is available"));
    // The menu is built all the same, for a host that comes later.
    EXPECT_FALSE(tray.menu()->actions().isEmpty());
}

} // namespace
