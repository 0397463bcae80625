// The hand-off extensions as a user meets them: installed beside the
// program, listed in its window, and run from their menu entries on an
// accepted scan, reaching the desktop's programs (a recording runner here)
// or their service (a loopback one) with the scan or its text.

#include "DialogDriver.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "WindowInput.h"
#include "support/DialogInput.h"
#include "ui_DialogSettings.h"

#include "dialogs/DialogSettings.h"

#include "shell/instance/SingleApplicationMonkey.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"

#include "handoff/CommandRunner.h"
#include "handoff/RecordingCommandRunner.h"
#include "logbook/Definitions.h"
#include "logbook/PathsPool.h"
#include "ocrgate/ScriptedOcrDispatcher.h"
#include "scans/store/ScanManager.h"
#include "settings/TypedSettings.h"
#include "testsupport/LoopbackHttpsServer.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;
using Kind = handoff::RecordingCommandRunner::Kind;
const QString kText = QStringLiteral("Recognised words");

// The extensions the build installs: each module folder it lays out, and
// the title the main window lists it under.
struct InstalledModule {
    const char* folder;
    const char* title;
};
const InstalledModule kInstalled[] = {
    {"GoogleTranslate", "Google Translate"},
    {"DropBox", "Dropbox"},
    {"Evernote", "Evernote"},
    {"GoogleSearchByImage", "Google Search by Image"},
    {"MacMail", "Mail"},
    {"ShareTwitter", "Twitter"},
    {"ShareFlickr", "Flickr"},
    {"ShareFacebook", "Facebook"},
};

QString titleOf(const char* folder)
{
    for (const InstalledModule& module : kInstalled)
        if (qstrcmp(module.folder, folder) == 0)
            return QString::fromUtf8(module.title);
    ADD_FAILURE() << folder << " is not installed";
    return QString();
}

// The image search service's settings: its address, and the trust in its
// certificate that the machine's administrator gives.
void configureImageSearch(const testsupport::LoopbackHttpsServer& service)
{
    const QString application = QStringLiteral("extensions/GoogleSearchByImage");
    const QString product = QString::fromUtf8(Definitions::applicationName_VevoVu);
    auto user = platform::settings::openStore(QSettings::UserScope, product, application);
    user->setValue(
        QStringLiteral("UPLOAD_ADDRESS"), service.url(QStringLiteral("/searchbyimage/upload")).toString());
    ASSERT_TRUE(platform::settings::commit(*user));
    auto machine = platform::settings::openStore(QSettings::SystemScope, product, application);
    machine->setValue(QStringLiteral("TRUSTED_CERTIFICATES"), service.certificate().certificatePem);
    ASSERT_TRUE(platform::settings::commit(*machine));
}

// Every file below the folder, as paths relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
}

class HandOffEndToEnd : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (!setUpDone())
            return;
        // The all-users folders of this run: nothing installed on the machine
        // is read.
        setenv("QP_ALL_USERS_ROOT", (m_allUsers.path() / "all-users").c_str(), 1);

        auto runner = std::make_unique<handoff::RecordingCommandRunner>();
        m_runner = runner.get();
        handoff::CommandRunner::install(std::move(runner));
        m_runner->addInstalledProgram(QStringLiteral("evernote"), QStringLiteral("/usr/bin/evernote"));
        m_runner->addInstalledProgram(QStringLiteral("xdg-email"), QStringLiteral("/usr/bin/xdg-email"));
        auto ocr = std::make_unique<ScriptedOcrDispatcher>();
        m_ocr = ocr.get();
        m_ocr->setText(kText);
        OcrDispatcher::install(std::move(ocr));
    }

    void TearDown() override
    {
        m_run.reset(); // the program ends its OCR dispatcher
        handoff::CommandRunner::install(nullptr);
        unsetenv("QP_ALL_USERS_ROOT");
    }

    QAction* entryOf(const QString& title) const
    {
        for (QMenu* menu : {m_window->shareMenu(), m_window->appsMenu()}) {
            if (!menu)
                continue;
            for (QAction* action : menu->actions())
                if (action->text() == title)
                    return action;
        }
        return nullptr;
    }

    QStringList listed() const
    {
        QStringList titles;
        for (QMenu* menu : {m_window->shareMenu(), m_window->appsMenu()}) {
            if (menu) {
                for (QAction* action : menu->actions())
                    titles.append(action->text());
            }
        }
        return titles;
    }

    // Runs the menu entry and waits until `reached` holds.
    void runEntry(const QString& title, const std::function<bool()>& reached)
    {
        QAction* entry = entryOf(title);
        ASSERT_NE(entry, nullptr) << title.toStdString();
        ASSERT_TRUE(pump([&] { return entry->isEnabled(); })) << title.toStdString() << " stays disabled";
        entry->trigger();
        ASSERT_TRUE(pump(reached, 30s))
            << title.toStdString() << "; strip: " << m_run->stripText().toStdString();
    }

    QList<handoff::RecordingCommandRunner::Call> callsOf(Kind kind) const
    {
        QList<handoff::RecordingCommandRunner::Call> found;
        for (const auto& call : m_runner->calls())
            if (call.kind == kind)
                found.append(call);
        return found;
    }

    testsupport::TempDir m_allUsers{"qp-handoff-all-users"};
    handoff::RecordingCommandRunner* m_runner = nullptr;
    ScriptedOcrDispatcher* m_ocr = nullptr;
};

} // namespace

TEST_F(HandOffEndToEnd, EachHandOffFromTheMenuReachesItsProgramOrServiceWithTheAcceptedScan)
{
    // The modules as the build installs them, for all users (of this run),
    // and the Dropbox client's folder.
    for (const InstalledModule& module : kInstalled) {
        ASSERT_FALSE(
            installBuiltModule(QLatin1String(module.folder), pb_utilities::Paths::EScope_Global).isEmpty())
            << module.folder;
    }
    const QString extensions
        = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->extensionsDir(
            pb_utilities::Paths::EScope_Global);
    const QString dropbox = QDir::homePath() + QStringLiteral("/Dropbox");
    QDir().mkpath(dropbox);
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.dropbox"));
    QFile db(QDir::homePath() + QStringLiteral("/.dropbox/host.db"));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write(dropbox.toUtf8().toBase64());
    db.close();
    const QString sharedTemp = QDir::tempPath();
    const QStringList tempBefore = filesBelow(sharedTemp);

    ASSERT_NO_FATAL_FAILURE(start());
    QStringList titles;
    for (const InstalledModule& module : kInstalled)
        titles.append(QString::fromUtf8(module.title));
    for (const QString& title : qAsConst(titles))
        ASSERT_TRUE(pump([&] { return entryOf(title) != nullptr; }))
            << title.toStdString()
            << " is not listed; listed: " << listed().join(QStringLiteral(", ")).toStdString()
            << "; modules: "
            << QDir(extensions)
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .join(QLatin1Char(' '))
                   .toStdString()
            << "; strip: " << m_run->stripText().toStdString();
    ASSERT_EQ(m_run->scanOnePage(), std::string());
    const QImage selection = pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageSelection();
    ASSERT_FALSE(selection.isNull());
    // The menu the entries are listed in, as the user opens it.
    const QString translate = titleOf("GoogleTranslate");
    QMenu* menu = entryOf(translate)->associatedWidgets().isEmpty()
        ? m_window->shareMenu()
        : qobject_cast<QMenu*>(entryOf(translate)->associatedWidgets().first());
    ASSERT_NE(menu, nullptr);
    menu->popup(m_window->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(testsupport::windowExposed(menu));
    const auto picture = testsupport::testOutputFolder("HandOffEndToEnd") / "menu.png";
    EXPECT_TRUE(menu->grab().save(QString::fromStdString(picture.string())));
    menu->hide();

    // Translation: the browser opens the translator with the scan's text.
    runEntry(translate, [&] { return callsOf(Kind::OpenUrl).size() == 1; });
    EXPECT_EQ(callsOf(Kind::OpenUrl)[0].url.fragment(QUrl::FullyDecoded), QStringLiteral("auto|en|") + kText);
    ASSERT_FALSE(m_ocr->sentTasks().isEmpty());
    EXPECT_EQ(m_ocr->sentTasks().last().task.getImage().size(), selection.size());

    // Dropbox: the scan lands in the client's folder.
    const QString image = dropbox + QStringLiteral("/Quillpad/images/Quillpad Image 1.jpg");
    runEntry(titleOf("DropBox"),
        [&] { return m_run->stripText().contains(QStringLiteral("Files synchronized with Dropbox.")); });
    EXPECT_EQ(QImageReader(image).size(), selection.size());
    EXPECT_TRUE(QFileInfo::exists(dropbox + QStringLiteral("/Quillpad/docs/Quillpad 1.doc")));

    // Evernote: the client's note command gets the scan and its text.
    m_ocr->setAutoFinish(false); // the extension thread waits for the result itself
    QSize noteImage;
    QByteArray noteText;
    m_runner->setOnRun([&](const handoff::RecordingCommandRunner::Call& call) {
        noteImage = QImageReader(call.arguments.value(8)).size();
        QFile text(call.arguments.value(2));
        if (text.open(QIODevice::ReadOnly))
            noteText = text.readAll();
    });
    runEntry(titleOf("Evernote"), [&] {
        return callsOf(Kind::Run).size() == 1 && m_run->stripText().contains(QStringLiteral("Evernote"));
    });
    EXPECT_EQ(callsOf(Kind::Run)[0].program, QStringLiteral("/usr/bin/evernote"));
    EXPECT_EQ(noteImage, selection.size());
    EXPECT_FALSE(noteText.isEmpty());

    // Search by image: the service gets the scan as a form, and the result
    // page its reply names opens in the browser.
    // The service lives in the program's event loop.
    testsupport::LoopbackHttpsServer service;
    ASSERT_TRUE(service.listen());
    configureImageSearch(service);
    const QUrl resultPage = service.url(QStringLiteral("/search?tbs=sbi:AMhZ&hl=en"));
    testsupport::ScriptedReply found;
    found.body = QStringLiteral("<a href=\"%1\">").arg(resultPage.toString()).toUtf8();
    service.setReply(QStringLiteral("/searchbyimage/upload"), found);
    runEntry(titleOf("GoogleSearchByImage"), [&] { return callsOf(Kind::OpenUrl).size() == 2; });
    ASSERT_EQ(service.requests().size(), 1);
    const testsupport::RecordedRequest upload = service.requests().first();
    EXPECT_EQ(upload.path, QByteArray("/searchbyimage/upload"));
    EXPECT_TRUE(
        upload.body.contains("name=\"bih\"\r\n\r\n" + QByteArray::number(selection.height()) + "\r\n"));
    EXPECT_TRUE(
        upload.body.contains("name=\"biw\"\r\n\r\n" + QByteArray::number(selection.width()) + "\r\n"));
    EXPECT_EQ(callsOf(Kind::OpenUrl)[1].url, resultPage);

    // Mail: the desktop's mail command gets the scan as attachment.
    runEntry(titleOf("MacMail"), [&] { return callsOf(Kind::StartDetached).size() == 1; });
    const auto mail = callsOf(Kind::StartDetached)[0];
    EXPECT_EQ(mail.program, QStringLiteral("/usr/bin/xdg-email"));
    EXPECT_EQ(QImageReader(mail.arguments.value(1)).size(), selection.size());

    // The settings the user saves reach the loaded extensions: a lower image
    // quality chosen on the Save page is what the mail extension keeps.
    ASSERT_NO_FATAL_FAILURE(changeSettings(*m_window, [](dialogs::DialogSettings& settings) {
        Ui_DialogSettings& form = settings.form();
        dialogstest::clickRow(form.mainMenu, 1);
        form.jpegQuality->setFocus();
        QTest::keyClick(form.jpegQuality, Qt::Key_Home); // "Low", the first
        EXPECT_EQ(form.jpegQuality->currentData().toInt(), 50);
    }));
    auto mailSettings = platform::settings::openStore(QSettings::UserScope,
        QString::fromUtf8(Definitions::organizationName), QStringLiteral("extensions/MacMail"));
    EXPECT_EQ(mailSettings->value(QStringLiteral("PROPOSED_IMG_QUALITY")).toUInt(), 50u);

    // Nothing was left in the shared temporary folder.
    QStringList added = filesBelow(sharedTemp);
    for (const QString& old : tempBefore)
        added.removeOne(old);
    // The user's own folders (the private temporary one among them) lie in
    // the test's temporary folder too.
    const QString home = QDir(sharedTemp).relativeFilePath(QDir::homePath()) + QLatin1Char('/');
    added.erase(std::remove_if(
                    added.begin(), added.end(), [&](const QString& file) { return file.startsWith(home); }),
        added.end());
    for (const QString& file : added)
        EXPECT_FALSE(file.endsWith(QLatin1String(".jpg")) || file.endsWith(QLatin1String(".txt"))
            || file.endsWith(QLatin1String(".doc")))
            << file.toStdString();
    ASSERT_EQ(m_run->quit(), 0);
}
