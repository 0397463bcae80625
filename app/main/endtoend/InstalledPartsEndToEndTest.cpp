// What is installed, as the running program tells and shows it: the update
// server (a loopback HTTPS server whose address is the user's setting) hears
// of each extension and of the skin with their versions and builds, and of a
// module that failed to load as its description names it; the settings
// dialog's update choices steer the updater from their save on; About shows
// the skin's words, opens its links through the desktop and credits each
// installed module; the Apps menu lists the hand-off tools a user thinks of
// as applications and runs them.

#include "DialogDriver.h"
#include "OpenedUrls.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "UpdateServerThread.h"
#include "WindowInput.h"
#include "support/DialogInput.h"
#include "ui_DialogAbout.h"
#include "ui_DialogSettings.h"

#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"

#include "dialogs/DialogAbout.h"
#include "dialogs/DialogSettings.h"
#include "handoff/CommandRunner.h"
#include "handoff/RecordingCommandRunner.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "ocrgate/ScriptedOcrDispatcher.h"
#include "testsupport/TempDir.h"
#include "testsupport/Windows.h"
#include "updater/UpdateRecords.h"
#include "updater/UpdaterManager.h"
#include "updater/UpdaterSettings.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"
#include "veneer/skins/SkinManager.h"

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QNetworkProxy>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;
using Kind = handoff::RecordingCommandRunner::Kind;

const char kSuite[] = "InstalledPartsEndToEnd";

// The extensions the build lays out: module folder, title in the window,
// category of its description.
struct BuiltModule {
    const char* id;
    const char* title;
    const char* category;
};
const BuiltModule kBuilt[] = {
    {"DropBox", "Dropbox", "share"},
    {"Evernote", "Evernote", "share"},
    {"GoogleSearchByImage", "Google Search by Image", "custom"},
    {"GoogleTranslate", "Google Translate", "custom"},
    {"MacMail", "Mail", "share"},
    {"ShareFacebook", "Facebook", "share"},
    {"ShareFlickr", "Flickr", "share"},
    {"ShareTwitter", "Twitter", "share"},
};

QStringList titlesOf(const QMenu* menu)
{
    QStringList titles;
    if (menu)
        for (const QAction* action : menu->actions())
            titles << action->text();
    titles.sort();
    return titles;
}

// A widget's picture shows more than one colour.
bool drawsSomething(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
    return false;
}

class InstalledPartsEndToEnd : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (!setUpDone())
            return;
        ASSERT_TRUE(m_server.listening());
        // The all-users folders of this run: nothing installed on the machine is read.
        setenv("QP_ALL_USERS_ROOT", (m_allUsers.path() / "all-users").c_str(), 1);
        updater::ConfigUpdaterMachine machine;
        machine.set(updater::ConfigUpdaterMachine::trustedCertificatesKey,
            QString::fromLatin1(m_server.certificate().certificatePem));
        pb_utilities::ConfigUi user;
        user.set(configUi::updaterUrl, m_server.url("/").toString());
        user.set(configUi::enableSelfRepairing, false);
        // Never checked: the first check is due.
        updater::ConfigUpdater().set(updater::ConfigUpdater::lastAutoUpdateKey, QString());
        // Nothing new on the server.
        m_server.setReply(
            QStringLiteral("/"), {200, updater::UpdateInfo().toXml().toUtf8(), {}, true, -1, -1});

        auto runner = std::make_unique<handoff::RecordingCommandRunner>();
        m_runner = runner.get();
        handoff::CommandRunner::install(std::move(runner));
        auto ocr = std::make_unique<ScriptedOcrDispatcher>();
        ocr->setText(QStringLiteral("Recognised words"));
        OcrDispatcher::install(std::move(ocr));
    }
    void TearDown() override
    {
        m_run.reset(); // the program ends its OCR dispatcher
        handoff::CommandRunner::install(nullptr);
        unsetenv("QP_ALL_USERS_ROOT");
        pb_utilities::ConfigUi().resetToFactoryDefaults();
        updater::ConfigUpdater().set(updater::ConfigUpdater::lastAutoUpdateKey, QString());
        updater::ConfigUpdaterMachine().set(updater::ConfigUpdaterMachine::trustedCertificatesKey,
            updater::ConfigUpdaterMachine::trustedCertificatesKey.second.defaultValue());
    }

    // Lays the built modules out for all users (of this run); the folders.
    QStringList installBuiltModules()
    {
        QStringList folders;
        for (const BuiltModule& module : kBuilt) {
            const QString folder
                = installBuiltModule(QLatin1String(module.id), pb_utilities::Paths::EScope_Global);
            EXPECT_FALSE(folder.isEmpty()) << module.id;
            folders << folder;
        }
        return folders;
    }

    // The components named by the requests the server got so far, each
    // request's list in turn.
    QList<updater::ComponentInfoList> requestedLists()
    {
        QList<updater::ComponentInfoList> lists;
        for (const testsupport::RecordedRequest& request : m_server.requests()) {
            updater::UpdateInfo sent;
            if (request.method == "POST" && sent.fromXml(QString::fromUtf8(request.body)))
                lists << sent.currentVersion();
        }
        return lists;
    }
    // The first request whose list names `component`.
    updater::ComponentInfoList firstListNaming(const QString& component)
    {
        for (const updater::ComponentInfoList& list : requestedLists())
            for (const updater::ComponentInfo& info : list)
                if (info.name() == component)
                    return list;
        return {};
    }
    static const updater::ComponentInfo* find(const updater::ComponentInfoList& list, const QString& name)
    {
        for (const updater::ComponentInfo& info : list)
            if (info.name() == name)
                return &info;
        return nullptr;
    }

    void picture(QWidget* widget, const char* name) { dialogdriver::savePicture(widget, kSuite, name); }

    testsupport::TempDir m_allUsers{"qp-installed-parts-all-users"};
    ServerThread m_server;
    handoff::RecordingCommandRunner* m_runner = nullptr;
};

} // namespace

TEST_F(InstalledPartsEndToEnd, TheRoutineCheckNamesEachExtensionAndTheSkinWithTheirVersionsAndBuilds)
{
    installBuiltModules();
    ASSERT_NO_FATAL_FAILURE(start());
    // A fresh home has never checked: the check is due once start-up is over.
    updater::ComponentInfoList list;
    ASSERT_TRUE(
        pump([&] { return !(list = firstListNaming(QStringLiteral("ShareTwitter"))).isEmpty(); }, 60s))
        << requestedLists().size() << " requests, none naming the extensions";

    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().name(), QStringLiteral("Quillpad-Master"));
    for (const BuiltModule& module : kBuilt) {
        SCOPED_TRACE(module.id);
        const updater::ComponentInfo* record = find(list, QLatin1String(module.id));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->version(), QStringLiteral("1.0"));
        EXPECT_EQ(record->param(QStringLiteral("build")), QStringLiteral("1"));
        EXPECT_EQ(record->category(), QStringLiteral("Extension"));
        EXPECT_EQ(record->param(QStringLiteral("categoryName")), QLatin1String(module.category));
        EXPECT_FALSE(record->forceUpdate());
    }
    const SkinMetaInfo& skin = *SkinManager::instance()->metaInfo();
    const updater::ComponentInfo* skinRecord
        = find(list, QStringLiteral("Skin:%1").arg(pb_utilities::ConfigGlobal().skinName()));
    ASSERT_NE(skinRecord, nullptr);
    EXPECT_EQ(skinRecord->category(), QStringLiteral("Skin"));
    EXPECT_FALSE(skin.getVersion().isEmpty());
    EXPECT_EQ(skinRecord->version(), skin.getVersion());
    EXPECT_EQ(skinRecord->param(QStringLiteral("build")), skin.getBuildNumber());
    ASSERT_EQ(m_run->quit(), 0);
}

TEST_F(InstalledPartsEndToEnd, AModuleThatFailsToLoadIsAskedForAgainAsItsDescriptionNamesIt)
{
    const QStringList folders = installBuiltModules();
    // Mail's library is damaged: the module is found but does not load.
    const QDir mail(folders.at(4));
    ASSERT_TRUE(mail.path().endsWith(QLatin1String("MacMail")));
    bool damaged = false;
    for (const QString& file : mail.entryList({QStringLiteral("*.so")}, QDir::Files)) {
        QFile library(mail.filePath(file));
        ASSERT_TRUE(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
        library.write("not a library");
        damaged = true;
    }
    ASSERT_TRUE(damaged);
    pb_utilities::ConfigUi().set(configUi::enableSelfRepairing, true);

    ASSERT_NO_FATAL_FAILURE(start());
    // The repair's list: the program and the module, both forced.
    updater::ComponentInfoList repair;
    ASSERT_TRUE(pump(
        [&] {
            for (const updater::ComponentInfoList& list : requestedLists()) {
                const updater::ComponentInfo* mailRecord = find(list, QStringLiteral("MacMail"));
                if (mailRecord && mailRecord->forceUpdate())
                    repair = list;
            }
            return !repair.isEmpty();
        },
        60s))
        << requestedLists().size() << " requests, none repairing Mail";
    EXPECT_EQ(repair.first().name(), QStringLiteral("Quillpad-Master"));
    EXPECT_TRUE(repair.first().forceUpdate());
    const updater::ComponentInfo* record = find(repair, QStringLiteral("MacMail"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->version(), QStringLiteral("1.0"));
    EXPECT_EQ(record->param(QStringLiteral("build")), QStringLiteral("1"));
    EXPECT_EQ(record->category(), QStringLiteral("Extension"));
    EXPECT_EQ(record->param(QStringLiteral("categoryName")), QStringLiteral("share"));
    // The modules that loaded are not asked for again.
    EXPECT_EQ(find(repair, QStringLiteral("ShareTwitter")), nullptr);
    ASSERT_EQ(m_run->quit(), 0);
}

TEST_F(InstalledPartsEndToEnd, TheSettingsDialogsUpdateModeAndFrequencySteerTheUpdaterFromTheirSave)
{
    // The program starts checking by hand only: nothing checks on its own
    // while the test sets the time of the last check.
    pb_utilities::ConfigUi().set(configUi::softwareUpdateType, 2);
    ASSERT_NO_FATAL_FAILURE(start());
    updater::UpdaterManager& front = *updater::UpdaterManager::instance();
    ASSERT_EQ(front.updateMode(), updater::Enums::EUpdate_manual);
    const auto lastCheck = [](int daysAgo) {
        updater::ConfigUpdater().set(updater::ConfigUpdater::lastAutoUpdateKey,
            QDateTime::currentDateTimeUtc().addDays(-daysAgo).toString(
                QStringLiteral("yyyy.MM.dd:hh.mm.ss")));
    };
    const auto savedOnTheUpdatePage = [&](QAbstractButton* mode, int frequency) {
        ASSERT_NO_FATAL_FAILURE(changeSettings(*m_window, [&](dialogs::DialogSettings& settings) {
            Ui_DialogSettings& form = settings.form();
            dialogstest::clickRow(form.mainMenu, 2);
            QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(6, mode->height() / 2));
            if (frequency >= 0 && form.softwareUpdateFrequency->isEnabled()) {
                form.softwareUpdateFrequency->setFocus();
                QTest::keyClick(form.softwareUpdateFrequency, Qt::Key_Home);
                for (int i = 0; i < frequency; ++i)
                    QTest::keyClick(form.softwareUpdateFrequency, Qt::Key_Down);
                EXPECT_EQ(form.softwareUpdateFrequency->currentData().toInt(), frequency);
            }
            picture(&settings, "update-page.png");
        }));
    };
    auto* form = &qobject_cast<dialogs::DialogSettings*>(m_window->settingsDialog())->form();

    // Silent, weekly: a check three days ago is fresh; daily: it is due.
    lastCheck(3);
    savedOnTheUpdatePage(form->updateSilently, 1);
    EXPECT_EQ(front.updateMode(), updater::Enums::EUpdate_silent);
    EXPECT_EQ(front.autoUpdateFrequency(), updater::Enums::EAutoUpdate_weekly);
    EXPECT_FALSE(front.isAutoCheckDue());
    savedOnTheUpdatePage(form->updateSilently, 0);
    EXPECT_EQ(front.autoUpdateFrequency(), updater::Enums::EAutoUpdate_daily);
    EXPECT_TRUE(front.isAutoCheckDue());

    // Manual again: no check is ever due, not even one never made.
    updater::ConfigUpdater().set(updater::ConfigUpdater::lastAutoUpdateKey, QString());
    savedOnTheUpdatePage(form->updateManually, -1);
    EXPECT_EQ(front.updateMode(), updater::Enums::EUpdate_manual);
    EXPECT_FALSE(front.isAutoCheckDue());
    ASSERT_EQ(m_run->quit(), 0);
}

TEST_F(InstalledPartsEndToEnd, AboutShowsTheSkinsWordsOpensItsLinksAndCreditsEachModule)
{
    installBuiltModules();
    OpenedUrls browser;
    // The local supported-hardware page goes to the same recorder.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    ASSERT_NO_FATAL_FAILURE(start());
    auto* about = m_window->findChild<dialogs::DialogAbout*>();
    ASSERT_NE(about, nullptr);
    const SkinManager& skin = *SkinManager::instance();
    ASSERT_FALSE(skin.aboutText().isEmpty()) << "the default skin has an about text";
    ASSERT_FALSE(skin.moreInfoLink().isEmpty());
    ASSERT_FALSE(skin.disclaimer().isEmpty());

    // The reachability probe of the skin's site goes to a proxy on loopback
    // that nothing serves, never to the internet: the installed page opens.
    const QNetworkProxy proxyBefore = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), dialogstest::closedPort()));

    QString shownText;
    QString credits;
    bool logoDrawn = false;
    const shell::Ui_MainWindow& menus = m_window->form();
    chooseFromMenu(menus.menubar, menus.menuHelp, menus.actionAbout, [&] {
        dialogdriver::whenShown([about] { return about; },
            [&](QWidget*) {
                Ui_DialogAbout& form = about->form();
                shownText = form.labelMain->text();
                credits = form.plainTextEdit->toPlainText();
                logoDrawn = drawsSomething(form.labelLogo);
                picture(about, "about.png");
                // The credits' end: the modules' lines and the disclaimer.
                QScrollBar* scroll = form.plainTextEdit->verticalScrollBar();
                scroll->setValue(scroll->maximum());
                picture(about, "about-credits.png");
                for (QLabel* link : {form.labelKYE, form.labelGPUs})
                    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
                about->close();
            });
    });
    ASSERT_TRUE(pump([&] { return !shownText.isEmpty() && !about->isVisible(); }));
    QNetworkProxy::setApplicationProxy(proxyBefore);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    EXPECT_EQ(shownText, QString(skin.aboutText()).replace(QLatin1String("\\n"), QLatin1String("\n")));
    EXPECT_TRUE(logoDrawn) << "the logo area is blank";
    const QString helpFolder
        = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->helpDir(
            pb_utilities::Paths::EScope_Global);
    ASSERT_EQ(browser.urls.size(), 2);
    EXPECT_EQ(browser.urls[0], QUrl(skin.moreInfoLink(), QUrl::TolerantMode));
    EXPECT_EQ(browser.urls[1],
        QUrl(QStringLiteral("file:///%1/supportedGPUs.htm").arg(helpFolder), QUrl::TolerantMode));
    // A credit line per installed module, then the skin's disclaimer.
    for (const BuiltModule& module : kBuilt)
        EXPECT_TRUE(credits.contains(QStringLiteral("%1 extension 1.0").arg(QLatin1String(module.title))))
            << module.id;
    for (const QString& line : skin.disclaimer().split(QStringLiteral("\\n")))
        EXPECT_TRUE(credits.contains(line)) << line.toStdString();
    ASSERT_EQ(m_run->quit(), 0);
}

TEST_F(InstalledPartsEndToEnd, TheAppsMenuListsTheHandOffToolsAndRunsTheOneClicked)
{
    installBuiltModules();
    ASSERT_NO_FATAL_FAILURE(startReady());
    const QStringList apps{QStringLiteral("Google Search by Image"), QStringLiteral("Google Translate")};
    ASSERT_TRUE(pump([&] { return titlesOf(m_window->appsMenu()) == apps; }))
        << "Apps: " << titlesOf(m_window->appsMenu()).join(QStringLiteral(", ")).toStdString();
    // The services and places stay under Share.
    const QStringList shared{QStringLiteral("Dropbox"), QStringLiteral("Evernote"),
        QStringLiteral("Facebook"), QStringLiteral("Flickr"), QStringLiteral("Mail"),
        QStringLiteral("Twitter")};
    ASSERT_TRUE(pump([&] { return titlesOf(m_window->shareMenu()) == shared; }))
        << "Share: " << titlesOf(m_window->shareMenu()).join(QStringLiteral(", ")).toStdString();

    ASSERT_EQ(m_run->scanOnePage(), std::string());
    QMenu* menu = m_window->appsMenu();
    QAction* translate = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QLatin1String("Google Translate"))
            translate = action;
    ASSERT_NE(translate, nullptr);
    ASSERT_TRUE(pump([&] { return translate->isEnabled(); }));
    menu->popup(m_window->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(testsupport::windowExposed(menu));
    picture(menu, "apps-menu.png");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(translate).center());

    // The translator opens in the browser with the scan's text.
    ASSERT_TRUE(pump([&] {
        for (const auto& call : m_runner->calls())
            if (call.kind == Kind::OpenUrl)
                return true;
        return false;
    }));
    for (const auto& call : m_runner->calls()) {
        if (call.kind == Kind::OpenUrl) {
            EXPECT_TRUE(call.url.fragment(QUrl::FullyDecoded).endsWith(QStringLiteral("Recognised words")))
                << call.url.toString().toStdString();
        }
    }
    ASSERT_EQ(m_run->quit(), 0);
}
