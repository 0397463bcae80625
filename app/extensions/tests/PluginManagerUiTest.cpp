// The extension manager dialog as a user meets it, under the run's X server:
// rows, their buttons and links, driven by mouse clicks.

#include "extensions/PluginManagerUi.h"
#include "extensions/ModuleToolsPackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginItem.h"
#include "extensions/PluginManager.h"
#include "extensions/PluginMetaInfo.h"

#include "support/ExtensionFolders.h"

#include "DialogDriver.h"
#include "elevation/PkexecCommands.h"
#include "hubline/PluginAbstract.h"
#include "veneer/ConfigKeys.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// Fields not passed in keep the defaults of ModuleDescription, so a module made here has version
// 1.0, build 7, the notes link and the destination "user" until a test overwrites them.
ModuleDescription module(const char* id, const char* title, const char* category)
{
    ModuleDescription d;
    d.id = QString::fromLatin1(id);
    d.title = QString::fromLatin1(title);
    d.category = QString::fromLatin1(category);
    return d;
}

// Looks through the row's children by object name, not by the text shown, so it also finds a
// button that is hidden at the moment.
QPushButton* button(PluginItem* row, const char* name)
{
    return row->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The row must have a QLabel with this object name, because the result of the search is used
// directly.
QString label(PluginItem* row, const char* name)
{
    return row->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// What a row offers: the visible buttons' texts, in the order enable,
// settings, uninstall.
QStringList offered(PluginItem* row)
{
    QStringList texts;
    for (const char* name : {"enableButton", "settingsButton", "uninstallButton"}) {
        QPushButton* b = button(row, name);
        // isVisible() is true only while the parents are on the screen too, so offered() gives a
        // meaningful list only while the dialog is open.
        if (b->isVisible())
            texts << b->text();
    }
    return texts;
}

// Goes through the dialog's present rows at each call. A null result means that no row shows this
// id, which the uninstall tests use as proof of removal.
PluginItem* rowOf(PluginManagerUi* dialog, const QString& id)
{
    for (PluginItem* row : dialog->rows()) {
        if (row->metaInfo()->getId() == id)
            return row;
    }
    return nullptr;
}

// Gives each test its own extension folders with seven user modules and a manager that has already
// read them. The tests then work on the dialog through withDialog() and compare rows, controllers,
// settings and disk.
class PluginManagerUiTest : public ::testing::Test {
protected:
    // The module folders and the disabled list have to be written before parseModules(), because
    // the rows and switches the tests expect follow from both.
    void SetUp() override
    {
        ExtensionFolders::addModule(
            m_folders.user, QStringLiteral("Notes"), module("Notes", "Notes", "custom"));
        ExtensionFolders::addModule(
            m_folders.user, QStringLiteral("Quiet"), module("Quiet", "Quiet", "custom"));
        ExtensionFolders::addModule(
            m_folders.user, QStringLiteral("Share"), module("Share", "Twitter", "share"));
        ExtensionFolders::addModule(
            m_folders.user, QStringLiteral("Weibo"), module("Weibo", "Weibo", "share"));
        ModuleDescription odd = module("Odd", "Odd", "paste");
        // A link that is not a web address. The row must show an empty link text for it, which the
        // first test checks.
        odd.url = QStringLiteral("javascript:alert(1)");
        ExtensionFolders::addModule(m_folders.user, QStringLiteral("Odd"), odd);
        ModuleDescription marked = module("Marked", "Marked", "paste");
        // describe() puts the text into the XML as it stands, so the angle brackets are written as
        // entities here. Once parsed, the query reads q=<b>x'y, which holds both characters the
        // row has to encode.
        marked.url = QStringLiteral("https://example.invalid/a?q=&lt;b&gt;x'y");
        ExtensionFolders::addModule(m_folders.user, QStringLiteral("Marked"), marked);
        // The empty last argument makes addModule() write the description without copying a
        // library. The row is still expected to appear, but with no buttons.
        ExtensionFolders::addModule(
            m_folders.user, QStringLiteral("Ocr"), module("Ocr", "Engine", "ocr"), QString());
        // Ids in this setting are separated by a space, so Quiet and Weibo both start switched
        // off.
        pb_utilities::ConfigUi().set(configUi::disabledPlugins, QStringLiteral("Quiet Weibo"));
        m_manager.parseModules();
    }

    // Opens the dialog as the window registry does, runs `user` on it, and
    // closes it with its Close button.
    void withDialog(const std::function<void(PluginManagerUi*)>& user)
    {
        // The reaction is arranged before the dialog opens, because showPluginManagerUi() comes
        // back only after the dialog has closed, as the state check after it expects.
        dialogdriver::whenShown([this] { return static_cast<QWidget*>(m_manager.managerUi()); },
            [&](QWidget* widget) {
                auto* dialog = static_cast<PluginManagerUi*>(widget);
                user(dialog);
                // A failed ASSERT inside `user` leaves only that function, so Close is still
                // clicked and the dialog does not stay open.
                EXPECT_TRUE(dialogdriver::clickButton(dialog, QStringLiteral("Close")));
            });
        m_manager.showPluginManagerUi();
        EXPECT_EQ(m_manager.uiState(), PluginManager::UiClosed);
    }

    // The file lies beside the extension folders in the throw-away root, not inside them, so it
    // does not turn up when the all-users folder is listed.
    QString record() const { return QDir(m_folders.root()).filePath(QStringLiteral("pkexec-call")); }

    // Must stay declared before the next two members: m_pkexec is built from its root and
    // m_manager from m_pkexec. Destruction runs the other way, so the manager is gone before the
    // folders and the path settings are taken back.
    ExtensionFolders m_folders;
    // A stand-in for pkexec that a test writes: it records how it was called
    // and answers as pkexec would, or runs the helper without elevation.
    const QString m_pkexec = QDir(m_folders.root()).filePath(QStringLiteral("pkexec"));
    // The second path is the helper that pkexec is asked to run. It comes back as the first
    // argument in the recorded call.
    PluginManager m_manager{
        std::make_shared<ModuleToolsPackageTools>(std::make_shared<platform::elevation::PkexecCommands>(
            m_pkexec, QStringLiteral("/opt/quillpad-admin-helper")))};
};

} // namespace

TEST_F(PluginManagerUiTest, RowsShowEachModuleWithTheButtonsItAllows)
{
    QWidget window;
    m_manager.setMainWindow(&window);
    withDialog([](PluginManagerUi* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Apps manager"));
        EXPECT_EQ(dialog->size(), QSize(840, 470));
        dialogdriver::savePicture(dialog, "PluginManagerUi", "extension-manager.png");

        struct Row {
            const char* id;
            QStringList buttons;
        };
        // The order is part of the check. Ocr comes last although its id would sort before Odd and
        // its title, Engine, before all the others.
        const Row rows[] = {
            {"Marked", {"Preferences"}}, // enabled, with preferences
            {"Notes", {"Disable", "Preferences", "Uninstall"}}, // custom, enabled, with preferences
            {"Odd", {"Preferences"}},
            {"Quiet", {"Enable", "Uninstall"}}, // custom, switched off by the user
            {"Share", {"Preferences"}}, // a share module offers neither switch nor removal
            {"Weibo", {"Enable", "Uninstall"}}, // the one share module the user may switch on
            {"Ocr", {}},
        };
        // Has to be an ASSERT, since the loop below indexes the dialog's rows by the length of
        // this table.
        ASSERT_EQ(dialog->rows().size(), int(std::size(rows)));
        for (int i = 0; i < int(std::size(rows)); ++i) {
            PluginItem* row = dialog->rows()[i];
            SCOPED_TRACE(rows[i].id);
            EXPECT_EQ(row->metaInfo()->getId(), QString::fromLatin1(rows[i].id));
            // Rows are stacked without gaps, each 121 high: the fourth, Quiet, starts at 3 * 121 =
            // 363.
            EXPECT_EQ(row->geometry(), QRect(0, i * 121, 800, 121));
            EXPECT_EQ(offered(row), rows[i].buttons);
            // The line separates a row from the one above it, so the first row shows none.
            EXPECT_EQ(row->findChild<QFrame*>(QStringLiteral("sepLine"))->isVisible(), i > 0);
        }
        // Seven rows need 847 pixels, more than the dialog's height of 470, so the container is
        // taller than what can be seen at once.
        EXPECT_EQ(dialog->rowContainer()->size(), QSize(800, 7 * 121));

        PluginItem* notes = rowOf(dialog, QStringLiteral("Notes"));
        EXPECT_EQ(label(notes, "pluginName"), QStringLiteral("Notes"));
        // Version and build number are joined in one label; both values come from the defaults of
        // ModuleDescription.
        EXPECT_EQ(label(notes, "pluginVersion"), QStringLiteral("1.0 (7)"));
        EXPECT_EQ(label(notes, "pluginURL"),
            QStringLiteral("<a href='https://example.invalid/notes'>https://example.invalid/notes</a>"));
        // Only web links are offered, escaped.
        EXPECT_TRUE(label(rowOf(dialog, QStringLiteral("Odd")), "pluginURL").isEmpty());
        const QString marked = label(rowOf(dialog, QStringLiteral("Marked")), "pluginURL");
        // The label has markup of its own, starting with "<a", so the check looks for "<b" and not
        // for any angle bracket.
        EXPECT_FALSE(marked.contains(QLatin1Char('<') + QLatin1String("b")));
        // The address stands in an attribute quoted with single quotes. A bare apostrophe would
        // end the attribute early, so it has to appear as %27.
        EXPECT_FALSE(marked.contains(QLatin1String("x'y")));
        EXPECT_TRUE(marked.contains(QLatin1String("%3Cb%3Ex%27y")));
    });
}

TEST_F(PluginManagerUiTest, SwitchingAModuleOffAndOnFromItsRowReachesTheManagerAndTheSetting)
{
    withDialog([this](PluginManagerUi* dialog) {
        PluginItem* notes = rowOf(dialog, QStringLiteral("Notes"));
        // mouseClick() delivers the press and release before it returns, so the row and the
        // manager can be checked on the next lines.
        QTest::mouseClick(button(notes, "enableButton"), Qt::LeftButton);
        EXPECT_EQ(offered(notes), (QStringList{"Enable", "Uninstall"}));
        // Switching off drops the plugin instance but keeps the controller, which is why the row
        // remains and can offer Enable.
        EXPECT_EQ(m_manager.findController(QStringLiteral("Notes"))->getPluginInstance(), nullptr);
        EXPECT_TRUE(pb_utilities::ConfigUi().disabledPlugins().contains(QStringLiteral("Notes")));

        PluginItem* weibo = rowOf(dialog, QStringLiteral("Weibo"));
        QTest::mouseClick(button(weibo, "enableButton"), Qt::LeftButton);
        EXPECT_EQ(offered(weibo), (QStringList{"Disable", "Preferences", "Uninstall"}));
        // The setting started as "Quiet Weibo". Switching Notes off adds it at the end, and
        // switching Weibo on takes that id out, which leaves "Quiet Notes".
        EXPECT_EQ(pb_utilities::ConfigUi().get(configUi::disabledPlugins, true).toString(),
            QStringLiteral("Quiet Notes"));

        // The preferences open with the dialog as parent; the manager is
        // told when they close.
        QTest::mouseClick(button(weibo, "settingsButton"), Qt::LeftButton);
        // The fixture plugin reports the calls it received through its tool tip text, one entry to
        // a line.
        const QStringList journal = m_manager.findController(QStringLiteral("Weibo"))
                                        ->getPluginInstance()
                                        ->getToolTipText()
                                        .split(QLatin1Char('\n'));
        EXPECT_TRUE(journal.contains(QStringLiteral("showSettings parent")));
        // Closing the preferences must lead back to the state of the open manager, not to
        // UiClosed, since the dialog is still on the screen.
        EXPECT_EQ(m_manager.uiState(), PluginManager::UiManagerShown);
        dialogdriver::savePicture(dialog, "PluginManagerUi", "extension-manager-switched.png");
    });
}

TEST_F(PluginManagerUiTest, UninstallingFromARowAsksFirstRemovesTheModuleAndClosesTheGap)
{
    withDialog([this](PluginManagerUi* dialog) {
        PluginItem* quiet = rowOf(dialog, QStringLiteral("Quiet"));
        // Cancelled: nothing happens.
        dialogdriver::whenShown([quiet] { return dialogdriver::messageBoxOf(quiet); },
            [](QWidget* box) { EXPECT_TRUE(dialogdriver::clickButton(box, QStringLiteral("Cancel"))); });
        QTest::mouseClick(button(quiet, "uninstallButton"), Qt::LeftButton);
        // The count is read right after the click, so the question must have been answered by the
        // time mouseClick() returns.
        EXPECT_EQ(dialog->rows().size(), 7);

        // The answer is arranged anew for the second click, again before it, because the question
        // opens while the click is being handled.
        dialogdriver::whenShown([quiet] { return dialogdriver::messageBoxOf(quiet); },
            [](QWidget* box) {
                dialogdriver::savePicture(box, "PluginManagerUi", "uninstall-question.png");
                EXPECT_TRUE(dialogdriver::clickButton(box, QStringLiteral("OK")));
            });
        QTest::mouseClick(button(quiet, "uninstallButton"), Qt::LeftButton);
        // Past this point the pointer `quiet` must not be used, since its row has left the list.
        // The checks below look the row up by id again.
        ASSERT_EQ(dialog->rows().size(), 6);
        EXPECT_EQ(rowOf(dialog, QStringLiteral("Quiet")), nullptr);
        // The rows below the removed one move up: Share was the fifth row at 484 and must now be
        // the fourth at 363.
        for (int i = 0; i < dialog->rows().size(); ++i)
            EXPECT_EQ(dialog->rows()[i]->y(), i * 121);
        EXPECT_EQ(dialog->rowContainer()->height(), 6 * 121);
        // The removal has to reach the disk and the manager as well as the dialog, so the folder
        // and the controller are both checked.
        EXPECT_FALSE(QFileInfo::exists(m_folders.user.absoluteFilePath(QStringLiteral("Quiet"))));
        EXPECT_EQ(m_manager.findController(QStringLiteral("Quiet")), nullptr);
    });
}

TEST_F(PluginManagerUiTest, ARightToLeftMainWindowRightAlignsTheRowTexts)
{
    QWidget window;
    // The direction is set on the main window before the dialog opens; the dialog itself is not
    // told about it in this test.
    window.setLayoutDirection(Qt::RightToLeft);
    m_manager.setMainWindow(&window);
    withDialog([](PluginManagerUi* dialog) {
        // alignment() also carries the vertical flags, so the test looks for the AlignRight bit
        // instead of comparing the whole value.
        for (const char* name : {"pluginName", "pluginVersion", "pluginDescription", "pluginURL"})
            EXPECT_TRUE(dialog->rows()[0]->findChild<QLabel*>(QString::fromLatin1(name))->alignment()
                & Qt::AlignRight)
                << name;
    });
}

TEST_F(PluginManagerUiTest, AModuleForAllUsersGoesThroughTheAdministratorHelperAndStaysWhenThatFails)
{
    // What the stand-in does after recording its call; %1 is the module's
    // folder. The helper's own removal is the administrator helper's tests'.
    const struct {
        const char* name;
        const char* pkexec;
        // Decides which set of checks applies. It is false for "exit 0" too: a helper that reports
        // success while the folder is still there counts as a failed removal.
        bool removed;
    } cases[] = {
        {"the password dialog dismissed", "echo 'Request dismissed' >&2; exit 126", false},
        {"the right refused", "exit 127", false},
        {"the helper refused", "exit 2", false},
        {"done, but the folder stayed", "exit 0", false},
        {"removed", "rm -r '%1'", true},
    };
    ModuleDescription wide = module("Wide", "Wide", "custom");
    wide.destination = QStringLiteral("global");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused removal leaves the folder behind. It has to go before addModule(), because
        // QFile::copy() does not replace an existing library and the copy would be reported as
        // failed.
        QDir(m_folders.allUsers.absoluteFilePath(QStringLiteral("Wide"))).removeRecursively();
        ExtensionFolders::addModule(m_folders.allUsers, QStringLiteral("Wide"), wide);
        // SetUp() read the folders before Wide existed, so they are read again to give it a
        // controller and a row.
        m_manager.parseModules();
        // Without this, the record of the turn before could pass for a call that was not made in
        // this one.
        QFile::remove(record());
        // The inner arg() puts the module folder into the case's command; the outer one fills in
        // the record path and that command together, so text just inserted is not searched for
        // markers again. The "%s" for printf stays, as it is not a numbered marker. For "removed"
        // the last script line becomes rm -r with the quoted folder.
        writeFile(m_pkexec,
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n%2\n")
                .arg(record(),
                    QString::fromLatin1(c.pkexec).arg(
                        m_folders.allUsers.absoluteFilePath(QStringLiteral("Wide"))))
                .toUtf8());
        QFile::setPermissions(m_pkexec, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        withDialog([&](PluginManagerUi* dialog) {
            PluginItem* row = rowOf(dialog, QStringLiteral("Wide"));
            ASSERT_NE(row, nullptr);
            // Stays empty unless a second message box appears, which is how the successful case
            // shows that no failure was reported.
            QString told;
            dialogdriver::whenShown([row] { return dialogdriver::messageBoxOf(row); },
                [&told, row](QWidget* box) {
                    // The question first; then, when it failed, the failure.
                    dialogdriver::whenShown(
                        [row, box] {
                            // The question may still be found while it is closing, so that same
                            // box is passed over and only a different one counts as the failure
                            // message.
                            QWidget* next = dialogdriver::messageBoxOf(row);
                            return next != box ? next : nullptr;
                        },
                        [&told](QWidget* failure) {
                            // The text is copied out before OK closes the box.
                            told = static_cast<QMessageBox*>(failure)->text();
                            dialogdriver::savePicture(failure, "PluginManagerUi", "uninstall-refused.png");
                            EXPECT_TRUE(dialogdriver::clickButton(failure, QStringLiteral("OK")));
                        });
                    EXPECT_TRUE(dialogdriver::clickButton(box, QStringLiteral("OK")));
                });
            QTest::mouseClick(button(row, "uninstallButton"), Qt::LeftButton);
            // The helper was asked by the module's id, never by a path.
            EXPECT_EQ(QString::fromUtf8(readFile(record())),
                QStringLiteral("/opt/quillpad-admin-helper\nremove-module\nWide\n"));
            // Read once after the click, so both branches judge the same state of the disk.
            const bool folderLeft
                = QFileInfo::exists(m_folders.allUsers.absoluteFilePath(QStringLiteral("Wide")));
            if (c.removed) {
                EXPECT_TRUE(told.isEmpty()) << told.toStdString();
                EXPECT_EQ(rowOf(dialog, QStringLiteral("Wide")), nullptr);
                EXPECT_EQ(m_manager.findController(QStringLiteral("Wide")), nullptr);
                EXPECT_FALSE(folderLeft);
                // Wide is the one module the test puts in the all-users folder, so after its
                // removal the listing must be empty, hidden entries included.
                EXPECT_EQ(
                    m_folders.allUsers.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    QStringList())
                    << "nothing hidden stays behind";
            } else {
                EXPECT_EQ(told, QStringLiteral("Wide could not be uninstalled."));
                // The very same row object must still be there: a failed removal leaves the list
                // alone.
                EXPECT_EQ(rowOf(dialog, QStringLiteral("Wide")), row);
                // The module must also have a live instance after the failure, not just a
                // controller, so the user can go on using it.
                EXPECT_NE(m_manager.findController(QStringLiteral("Wide"))->getPluginInstance(), nullptr);
                EXPECT_TRUE(folderLeft);
            }
        });
    }
}
