// The whole interface in German, as a German user meets it: every window
// and dialog of the program and of its extensions is opened, pictured and
// read, and none shows an English text (names and the services' own words
// apart).

#include "DialogDriver.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "ShareWindows.h"
#include "WindowInput.h"
#include "support/DialogInput.h"

#include "TwitterLoginPage.h"
#include "TwitterService.h"

#include "dialogs/DialogAbout.h"
#include "dialogs/DialogCoreException.h"
#include "dialogs/DialogSettings.h"
#include "dialogs/FirmwareUpgradeUI.h"
#include "ui_DialogSettings.h"

#include "extensions/PluginItem.h"
#include "extensions/PluginManagerUi.h"
#include "extensions/PluginMetaInfo.h"
#include "scans/viewer/ScanViewer.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "testsupport/TestOutput.h"
#include "updater/UpdaterDialog.h"
#include "veneer/ConfigUi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <recordsession/SimulatedScanner.h>
#include <scannersim/ScannerSimulator.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

// Words a German interface never shows: English words that are no German
// words, names or the services' own terms.
const char* const kEnglishWords[] = {"the", "and", "or", "of", "to", "your", "you", "is", "are", "be",
    "please", "with", "for", "from", "not", "yes", "cancel", "open", "save", "close", "file", "files",
    "folder", "look", "directory", "type", "size", "date", "modified", "back", "forward", "new", "delete",
    "rename", "show", "hidden", "details", "view", "list", "create", "choose", "select", "settings",
    "preferences", "general", "advanced", "help", "about", "quit", "exit", "edit", "copy", "paste", "print",
    "share", "enable", "disable", "uninstall", "install", "download", "check", "automatically", "manually",
    "silently", "language", "languages", "interface", "user", "password", "authentication", "connection",
    "error", "warning", "failed", "could", "cannot", "this", "that", "there", "here", "which", "what", "when",
    "would", "should", "may", "might", "has", "have", "were", "it", "its", "on", "at", "by", "as", "if",
    "all", "any", "some", "more", "less", "other", "recommended", "default", "reset", "apply", "search",
    "enabled", "available", "maximum", "memory", "image", "images", "picture", "color", "colors", "quality",
    "prefix", "window", "always", "top", "left", "right", "low", "medium", "high", "daily", "weekly",
    "monthly", "full", "large", "small", "dynamic", "remember", "last", "retry", "finish", "successful",
    "turn", "press", "button", "battery", "login", "logout", "sign", "out", "connect", "account", "message",
    "title", "wait", "loading", "page", "keep", "logged", "posted", "successfully", "uploaded", "uploading",
    "sync", "synchronized", "unable", "tip", "remains", "active", "timestamp", "something", "went", "wrong",
    "while", "using", "startup", "release", "total", "resume", "hide", "downloaded", "downloading",
    "installing", "restart", "location", "saving", "change", "input", "output", "detection", "too", "long",
    "unknown", "manager", "plugin", "extension", "extensions", "description", "homepage", "supported",
    "recognition", "options", "behavior", "guidance", "notifications", "resolution", "quality", "filename",
    "proxy-server", "manual", "requires", "expert", "enhance", "rendering", "experimental", "checks",
    "interference", "avoidance", "customize", "executed", "directly", "uploads", "scanned", "opens", "client",
    "translates", "simple", "secure", "sharing", "anywhere", "everything", "reader", "chinese", "german",
    "french", "arabic", "spanish", "italian", "japanese", "korean", "dutch", "finnish", "greek", "hungarian",
    "polish", "portuguese", "russian", "slovak", "swedish", "turkish", "ukrainian", "czech", "lookin",
    "computer's", "recent", "places", "parent", "detail", "mode", "previous", "next"};

// Names that hold English words: makers, their products and licences.
const char* const kNames[] = {"The Qt Company", "GNU Lesser General Public License", "The FreeType Project",
    "Apache License", "Independent JPEG Group", "Unicode Consortium"};

// The words of a text that are English (lower case), names left out.
QStringList englishWordsOf(QString text)
{
    // Names go first, while the text still has its capitals: the match is case-sensitive, and
    // after lowering and splitting, "The Qt Company" would report "the".
    for (const char* name : kNames)
        text.remove(QLatin1String(name));
    // Built once, at the first call, and kept for later ones. The entries must be lower case,
    // because they are looked up in the lowered text; a word listed twice, such as "quality",
    // simply merges in the set.
    static const QSet<QString> english = [] {
        QSet<QString> words;
        for (const char* word : kEnglishWords)
            words.insert(QString::fromLatin1(word));
        return words;
    }();
    QStringList found;
    // Apostrophe and hyphen do not separate, so "computer's" and "proxy-server" stay whole and can
    // match their entries in the list.
    static const QRegularExpression separators(QStringLiteral("[^\\w'-]+"));
    for (const QString& word : text.toLower().split(separators, Qt::SkipEmptyParts))
        if (english.contains(word))
            found << word;
    // Hits come in text order and repeats stay: "Open the file" gives open, the, file. An empty
    // text gives an empty list, which callers take as "no English".
    return found;
}

// A shown text as the user reads it: without the mnemonic's ampersand and
// without markup.
QString readable(QString text)
{
    // Only a text with a "<" is parsed as HTML. This has to come before the ampersands are
    // removed, or an entity such as "&amp;" would lose its first character and no longer be
    // decoded.
    if (text.contains(QLatin1Char('<')))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // Only an ampersand directly before a non-space goes: "&Datei" becomes "Datei", while "A & B"
    // is kept. In "A && B" the first one precedes another ampersand and is dropped, the second
    // precedes a space and stays, which leaves "A & B".
    text.remove(QRegularExpression(QStringLiteral("&(?=\\S)")));
    return text.simplified();
}

// Walks a menu depth first and appends to `texts`. Callers may pass the menu of any action: one
// without a submenu has a null menu, which ends the recursion. A submenu contributes its action's
// text and then its own title, so the same words can appear twice.
void addMenuTexts(QMenu* menu, QStringList& texts)
{
    if (!menu)
        return;
    texts << menu->title();
    for (QAction* action : menu->actions()) {
        // A hidden action is skipped together with its submenu, since the user can reach neither.
        if (action->isSeparator() || !action->isVisible())
            continue;
        texts << action->text();
        addMenuTexts(action->menu(), texts);
    }
}

// Whether the rows of a list are the program's texts: the files of a file
// dialog are the user's.
bool listsUserTexts(QAbstractItemView* view)
{
    QAbstractItemModel* model = view->model();
    // A view may show the file system through a sorting proxy, and the type check below would then
    // see the proxy instead of the file model. One level of proxy is unwrapped.
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(model))
        model = proxy->sourceModel();
    // A view without a model counts as having nothing to read, which also keeps textsOf from
    // asking a null model for its rows.
    return model && !qobject_cast<QFileSystemModel*>(model);
}

// The texts a user reads in `root` and the widgets it shows: titles,
// labels, buttons, boxes, tabs, lists, headers and fields' hints.
QStringList textsOf(QWidget* root)
{
    QStringList texts{root->windowTitle()};
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren does not return the object it is called on, so `root` is added by hand;
    // otherwise a label or button passed as `root` would go unread.
    widgets.prepend(root);
    for (QWidget* widget : qAsConst(widgets)) {
        // isVisibleTo asks whether the widget would show if `root` did, so the hidden pages of a
        // stack or tab widget are left out. A caller who wants every page has to switch to each
        // one and read again, as the settings loop does.
        if (widget != root && !widget->isVisibleTo(root))
            continue;
        // The first type that fits decides how a widget is read. A combo box gives all its
        // entries, not just the chosen one; a line edit gives its placeholder, because its content
        // is the user's; a list gives column 0 of the rows under its root index.
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            texts << box->title();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto* document = qobject_cast<QTextEdit*>(widget))
            texts << document->toPlainText().split(QLatin1Char('\n'));
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            texts << edit->placeholderText();
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && listsUserTexts(view))
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                texts << view->model()->index(row, 0, view->rootIndex()).data().toString();
        else if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
        else if (auto* bar = qobject_cast<QMenuBar*>(widget))
            for (QAction* action : bar->actions())
                addMenuTexts(action->menu(), texts);
        // The captions of all tabs are read, even though the contents of the pages behind the
        // current one were skipped by the visibility check.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
    }
    // The texts are raw here, with markup and mnemonics still in them; readInGerman passes each
    // through readable before it looks for English.
    return texts;
}

// Fixture that prepares a German environment and installs the extensions before the program runs;
// each test then starts the program itself. The language and modules must be in place by then, so
// a test must not start the program from an overridden SetUp before this one has finished.
// readInGerman is the check the tests share, and a derived fixture changes the set of extensions
// through modules().
class GermanEndToEnd : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // If the base set-up did not complete, the environment is left alone. m_environment is
        // then empty, and TearDown has nothing to put back.
        if (!setUpDone())
            return;
        // The user's language is German: the program takes it at start.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            if (const char* value = std::getenv(name))
                m_environment.push_back({name, value});
        // The old values were saved just above, so these three variables can now be changed: two
        // are removed and LANGUAGE, whose previous value is overwritten, names German.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANGUAGE", "de", 1);
        pb_utilities::ConfigUi().set(configUi::language, QStringLiteral("de_DE"));
        // modules() is virtual and SetUp runs on the fully constructed object, so a derived
        // fixture's list is the one installed.
        for (const QString& module : modules()) {
            const QString folder = installBuiltModule(module, pb_utilities::Paths::EScope_User);
            // A module that could not be installed ends SetUp here, and the test body does not
            // run; TearDown still does and restores the environment.
            ASSERT_FALSE(folder.isEmpty()) << module.toStdString();
            // Twitter's window logs in at the loopback stand-in of the service.
            if (module == QLatin1String("ShareTwitter")) {
                // The credentials go into the installed module's folder, so this can only follow
                // the installation.
                ASSERT_TRUE(TwitterService::writeCredentials(folder));
            }
        }
    }

    // The extensions installed for the run: all eight.
    virtual QStringList modules() const
    {
        // The test of all windows waits for at least eight rows in the extension manager; a change
        // to the length of this list has to be made there too.
        return {"GoogleTranslate", "DropBox", "Evernote", "GoogleSearchByImage", "MacMail", "ShareTwitter",
            "ShareFlickr", "ShareFacebook"};
    }

    void TearDown() override
    {
        // The program ends before the environment changes back, so it never runs under a mixture
        // of the two languages.
        m_run.reset();
        // Removed first and then set again only if it was saved: a variable that was not set
        // before the test is unset after it as well.
        unsetenv("LANGUAGE");
        for (const auto& [name, value] : m_environment)
            setenv(name.c_str(), value.c_str(), 1);
    }

    // Pictures `widget` as `name` and expects no English in what it shows.
    void readInGerman(QWidget* widget, const std::string& name, QStringList texts = {})
    {
        // `name` is the picture's file name and also marks the failure messages, so a reported
        // text can be matched to its picture.
        const auto path = testsupport::testOutputFolder("GermanEndToEnd") / (name + ".png");
        EXPECT_TRUE(widget->grab().save(QString::fromStdString(path.string()))) << path;
        // The caller's `texts` come on top of those found in the widget; they serve for things
        // textsOf does not see, such as the entries of a popped-up menu.
        texts << textsOf(widget);
        for (const QString& text : qAsConst(texts)) {
            // Markup has to go before the search: in a text like <font color="red">Hallo</font>
            // the attribute "color" would count as an English word, while the readable form is
            // just "Hallo".
            const QString shown = readable(text);
            // A non-fatal check, so one run reports every English text of a window and then goes
            // on to the next window.
            EXPECT_TRUE(englishWordsOf(shown).isEmpty())
                << name << ": \"" << shown.toStdString() << "\" reads English ("
                << englishWordsOf(shown).join(QLatin1Char(' ')).toStdString() << ")";
        }
    }

    // Name and value of those language variables that were set before the test; unset ones are not
    // recorded.
    std::vector<std::pair<std::string, std::string>> m_environment;
};

// One run of the program passes through the windows in turn. English texts are recorded without
// stopping, whereas a step the later ones depend on, such as the start or the scan, ends the test.
TEST_F(GermanEndToEnd, EveryWindowOfTheProgramAndItsExtensionsReadsGerman)
{
    ASSERT_NO_FATAL_FAILURE(startReady());
    shell::MainWindow* window = m_window;
    const shell::Ui_MainWindow& form = window->form();
    // The title is compared with its mnemonic, as the form stores it. Waiting for it makes sure
    // the German texts are in place before the first window is read.
    ASSERT_TRUE(pump([&] { return form.menuFile->title() == QLatin1String("&Datei"); }))
        << form.menuFile->title().toStdString();

    // The main window with its menus and its tool bar, whose German
    // captions fit the buttons whole.
    QApplication::processEvents();
    readInGerman(window, "main-window");
    for (QAction* action : form.toolBar->actions()) {
        auto* button = qobject_cast<QToolButton*>(form.toolBar->widgetForAction(action));
        // Separators and other widgets in the tool bar are no QToolButton, so the cast gives null
        // and they are passed over, as are buttons without a caption.
        if (!button || action->iconText().isEmpty() || !action->isVisible())
            continue;
        const QString caption = action->iconText();
        EXPECT_FALSE(caption.endsWith(QLatin1String("...")))
            << "the caption is cut: " << caption.toStdString();
        // The room the tool bar leaves a caption on its 49-pixel buttons.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(caption), 47) << caption.toStdString();
    }
    // The tray icon's menu (its icon and menu are the main window's).
    auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    QMenu* trayMenu = tray->contextMenu();
    ASSERT_NE(trayMenu, nullptr);
    QStringList trayTexts;
    addMenuTexts(trayMenu, trayTexts);
    // addMenuTexts puts the menu's own title first, even an empty one, so a title and four plain
    // entries reach the five.
    EXPECT_GE(trayTexts.size(), 5) << trayTexts.join(QLatin1Char(' ')).toStdString();
    // popup returns at once, so the test can go on to wait, picture and read; exec would block
    // until the menu closed.
    trayMenu->popup(window->geometry().center());
    ASSERT_TRUE(pump([&] { return trayMenu->isVisible(); }));
    // textsOf finds no entries in a QMenu, which is why the collected ones are handed over.
    readInGerman(trayMenu, "tray-menu", trayTexts);
    trayMenu->hide();

    // Every page of the settings dialog.
    ASSERT_NO_FATAL_FAILURE(changeSettings(*window, [&](dialogs::DialogSettings& settings) {
        Ui_DialogSettings& settingsForm = settings.form();
        for (int page = 0; page < settingsForm.mainMenu->count(); ++page) {
            dialogstest::clickRow(settingsForm.mainMenu, page);
            if (page == 4)
                pump(
                    [&] {
                        // The waiting text is compared in German because the label is German here;
                        // compared with the English one, it would differ from the start and the
                        // wait would end at once. The result of the wait is not checked, so after
                        // 20 seconds the page is read as it stands.
                        return settingsForm.proxy_label_Animation->text() != QLatin1String("Wird geprüft...");
                    },
                    20s);
            readInGerman(&settings, "settings-page-" + std::to_string(page));
        }
    }));

    // About, from the Help menu.
    bool aboutShown = false;
    chooseFromMenu(form.menubar, form.menuHelp, form.actionAbout, [&] {
        dialogdriver::whenShown([] { return shownTopLevel<dialogs::DialogAbout>(); },
            [&](QWidget* about) {
                // Without this flag the wait below could succeed before the window ever appeared,
                // since no About window is shown then either.
                aboutShown = true;
                readInGerman(about, "about");
                about->close();
            });
    });
    EXPECT_TRUE(pump([&] { return aboutShown && !shownTopLevel<dialogs::DialogAbout>(); }));

    // The extension manager with every extension, the question before an
    // uninstallation, and each extension's own settings.
    useExtensionManager(*window, [&](PluginManagerUi* manager) {
        // An assertion in this lambda leaves only the lambda: the manager's part is cut short, and
        // the test continues with the file dialog.
        ASSERT_TRUE(pump([&] { return manager->rows().size() >= 8; })) << manager->rows().size();
        readInGerman(manager, "extension-manager");
        PluginItem* first = manager->rows().first();
        // The answer is arranged before the click, because a modal question would hold the click
        // until someone closes it.
        dialogdriver::whenShown([first] { return dialogdriver::messageBoxOf(first); },
            [&](QWidget* box) {
                readInGerman(box, "uninstall-question");
                // Cancelling keeps the extension installed, so its row is still there for the loop
                // below. Finding the button by "Abbrechen" also checks its German label.
                EXPECT_TRUE(dialogdriver::clickButton(box, QStringLiteral("Abbrechen")));
            });
        QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("uninstallButton")), Qt::LeftButton);
        for (PluginItem* row : manager->rows()) {
            auto* settingsButton = row->findChild<QPushButton*>(QStringLiteral("settingsButton"));
            if (!settingsButton || !settingsButton->isVisible())
                continue;
            const std::string id = row->metaInfo()->getId().toStdString();
            // Taken anew for each row, before its click: the settings page is then recognised as
            // the visible top-level window that was not there yet. The list is held in a variable
            // because begin and end must come from the same copy.
            const QSet<QWidget*> before = [] {
                const QWidgetList list = QApplication::topLevelWidgets();
                return QSet<QWidget*>(list.begin(), list.end());
            }();
            // Used twice, to catch the page when it opens and to wait until it is gone.
            auto opened = [&]() -> QWidget* {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (widget->isVisible() && !before.contains(widget) && widget != manager)
                        return widget;
                return nullptr;
            };
            dialogdriver::whenShown(opened, [&](QWidget* page) {
                QApplication::processEvents();
                readInGerman(page, "settings-of-" + id);
                page->close();
            });
            QTest::mouseClick(settingsButton, Qt::LeftButton);
            EXPECT_TRUE(pump([&] { return opened() == nullptr; })) << id;
        }
    });

    // Qt's own file dialog, as the save dialog shows it.
    {
        QFileDialog files(window, QString(), QDir::homePath());
        // A native dialog would have no Qt widgets for textsOf to read.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        files.show();
        ASSERT_TRUE(pump([&] { return files.isVisible(); }));
        readInGerman(&files, "file-dialog");
        files.close();
    }

    // A page scanned, in edit mode with its tools, then accepted and shared
    // through Twitter's window step by step (the service's own login page
    // apart).
    TwitterService service;
    ASSERT_TRUE(service.start());
    ASSERT_NE(m_run->startScan(), nullptr) << "the program never saw the press";
    const std::uint32_t atStart = m_run->scanner().simulator().framesSent();
    // Counted from the number after the start, so earlier frames do not matter: with 12 sent at
    // that point, the wait ends at 42.
    ASSERT_TRUE(pump([&] { return m_run->scanner().simulator().framesSent() >= atStart + 30; }));
    ASSERT_NE(m_run->stopScan(), nullptr) << "the scan did not end in edit mode";
    Ui::ScanViewer* editing = m_run->waitForEditMode();
    ASSERT_NE(editing, nullptr) << "edit mode never showed";
    QApplication::processEvents();
    // Reads the whole window around the viewer, so that the tools beside the page are included.
    readInGerman(editing->window(), "edit-mode");
    ASSERT_TRUE(m_run->acceptEdit(editing));
    // The windows the program opens on its own: the firmware update, the
    // scanning core's error and the software update.
    const auto readShown = [&](QWidget& shown, const std::string& name) {
        shown.show();
        ASSERT_TRUE(pump([&] { return shown.isVisible(); })) << name;
        readInGerman(&shown, name);
        shown.hide();
    };
    {
        // A stack object with the main window as parent: it has to be destroyed before that
        // window, which would otherwise delete it as its child. The block takes care of this long
        // before quit.
        dialogs::FirmwareUpgradeUI firmware(window);
        readShown(firmware, "firmware-update");
    }
    {
        dialogs::DialogCoreException error(window);
        readShown(error, "core-error");
    }
    {
        updater::UpdaterDialog update(window);
        readShown(update, "update-dialog");
    }

    EXPECT_EQ(m_run->quit(), 0);
}

// A share window step by step, with the three share extensions loaded: the
// program still ends cleanly after a share, when the extensions are unloaded.
class GermanShareEndToEnd : public GermanEndToEnd {
protected:
    // ShareTwitter has to stay in this list: SetUp writes its credentials only when it is
    // installed, and the test looks for its entry in the share menu.
    QStringList modules() const override { return {"ShareTwitter", "ShareFlickr", "ShareFacebook"}; }
};

// Follows one share from the menu through login and posting to the result. The window is read at
// each step because textsOf sees only the page currently shown.
TEST_F(GermanShareEndToEnd, TheShareWindowReadsGermanAtEachStep)
{
    ASSERT_NO_FATAL_FAILURE(startReady());
    shell::MainWindow* window = m_window;
    TwitterService service;
    // Started before the share window opens, so that the login finds the service answering.
    ASSERT_TRUE(service.start());
    ASSERT_EQ(m_run->scanOnePage(), std::string());
    QAction* twitter = nullptr;
    ASSERT_TRUE(pump([&] {
        // The share menu may not exist yet; an empty list then stands in and the wait goes on. The
        // entry is recognised by its data, which does not depend on the language, and counts only
        // once it is enabled.
        for (QAction* action : window->shareMenu() ? window->shareMenu()->actions() : QList<QAction*>())
            if (action->data().toString() == QLatin1String("ShareTwitter") && action->isEnabled())
                twitter = action;
        return twitter != nullptr;
    })) << "no Twitter in the share menu";
    twitter->trigger();
    // Becomes null by itself if the window is deleted, so the checks after closing never touch a
    // dead pointer.
    QPointer<QMainWindow> share;
    ASSERT_TRUE(pump([&] { return (share = shownShareWindow("ShareTwitter")) != nullptr; }, 30s));
    // The service's own login page is its words; the window around it ours.
    ASSERT_TRUE(TwitterLoginPage::shown(share)) << service.calls().join(", ").toStdString();
    readInGerman(share, "twitter-login");
    ASSERT_TRUE(TwitterLoginPage::typeLogin(share, TwitterService::kUser, TwitterService::kPassword));
    ASSERT_TRUE(TwitterLoginPage::click(share, QStringLiteral("#allow")));
    // The page number has to change before reading: until it is 2, the login page would be read a
    // second time. If the wait fails, the calls the service received are printed.
    ASSERT_TRUE(pump([&] { return pageOf(share) == 2; }, 30s)) << service.calls().join(", ").toStdString();
    readInGerman(share, "twitter-post");
    QTest::mouseClick(share->findChild<QPushButton*>(QStringLiteral("postButton")), Qt::LeftButton);
    ASSERT_TRUE(pump([&] { return pageOf(share) == 3; }, 60s)) << service.calls().join(", ").toStdString();
    readInGerman(share, "twitter-view");
    share->close();
    // Closing may either delete the window or merely hide it; both count as closed, and the null
    // test comes first so that a deleted window is not asked.
    ASSERT_TRUE(pump([&] { return share.isNull() || !share->isVisible(); }));
    EXPECT_EQ(m_run->quit(), 0);
}

} // namespace
