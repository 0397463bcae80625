// The program as a user meets it: started under the run's X server with a
// home of its own, a second start, a quit request from the desktop.

#include "ProgramTestSupport.h"
#include "testsupport/ProcessEnd.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"
#include "testsupport/TestOutput.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeDatabase>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using programtest::eventually;
using programtest::readAll;
using programtest::run;
using programtest::viewableWindows;

// Gives each test one program process to drive and an X client of its own to look at the screen.
// Members are destroyed in reverse order, so the process object goes first, then the application
// object, and the home folder last.
class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here also skips the test body, while TearDown still runs. It then finds m_first
        // not running and does nothing.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the run's X server";
        // viewableWindows() reads both tools' output, and run() gives an empty string for a
        // missing one. The tray test's check that no window is shown would then pass without
        // having looked.
        if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            GTEST_SKIP() << "needs xwininfo and xprop (x11-utils)";
        // Qt chooses its platform plugin when the application object is built, so this must come
        // before m_app. The started programs inherit the variable as well.
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Qt insists on a private runtime folder.
        ::chmod(qgetenv("XDG_RUNTIME_DIR").constData(), 0700);
        // Built only after the skips above, because Qt aborts the process when the xcb plugin
        // finds no display. QPixmap and primaryScreen() need this object.
        m_app = std::make_unique<testsupport::ApplicationWithArguments<QGuiApplication>>(
            std::vector<std::string>{"quillpad_tests"});
    }

    void TearDown() override
    {
        // A failed ASSERT leaves the test body early with the program still running. It is killed
        // here, while its home folder still exists, and the wait is bounded to 5 s.
        if (m_first.state() != QProcess::NotRunning) {
            m_first.kill();
            m_first.waitForFinished(5000);
        }
    }

    // The application log, found under the temporary home.
    QString uiLog() const
    {
        // The Hidden filter also lets the search enter folders whose names begin with a dot.
        QDirIterator it(QString::fromStdString(m_home.home().string()), {QStringLiteral("Ui.log")},
            QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        // Empty until the program has created the log, so polls test for that before they use the
        // path.
        return it.hasNext() ? it.next() : QString();
    }

    // Creates a file of just four bytes under the home. The tests only follow its path from one
    // process to the other. The file is closed, and so flushed, when the QFile goes out of scope.
    QString package(const QString& name)
    {
        const QString path = QString::fromStdString((m_home.home() / name.toStdString()).string());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("PK\x03\x04");
        return path;
    }

    testsupport::TempHome m_home;
    std::unique_ptr<testsupport::ApplicationWithArguments<QGuiApplication>> m_app;
    QProcess m_first;
};

} // namespace

TEST_F(Program, StartsShowsItsWindowTakesASecondStartAndQuitsCleanlyOnTermination)
{
    // The program's output goes straight to the test's own, so no pipe can fill up and block it.
    m_first.setProcessChannelMode(QProcess::ForwardedChannels);
    m_first.start(QStringLiteral(QP_QUILLPAD_PROGRAM), QStringList());
    ASSERT_TRUE(m_first.waitForStarted(10000));

    // The window is on the screen once the splash has gone.
    QStringList windows;
    // A visible window alone is not enough: the log must also show that initialize() has returned.
    // The lambda leaves the ids of its last round in windows, so exactly one is there once the
    // assertion holds.
    ASSERT_TRUE(eventually([&] {
        windows = viewableWindows(QStringLiteral("Quillpad"), m_first.processId());
        return windows.size() == 1 && !uiLog().isEmpty()
            && readAll(uiLog()).contains(QLatin1String("Leaving bool ScanApplication::initialize()"));
    })) << "no window of the program is shown: "
        << windows.join(QLatin1Char(' ')).toStdString();

    // xwininfo prints ids in hexadecimal, and base 16 accepts the 0x prefix: "0x1a00007" becomes
    // 27262983.
    const QPixmap shot
        = QGuiApplication::primaryScreen()->grabWindow(windows.first().toULongLong(nullptr, 16));
    ASSERT_FALSE(shot.isNull());
    const QImage image = shot.toImage();
    EXPECT_GT(image.width(), 100);
    EXPECT_GT(image.height(), 100);
    // save() does not create folders; mkpath() makes the missing ones and also succeeds when the
    // path exists.
    QDir().mkpath(QStringLiteral(QP_TEST_OUTPUT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(QP_TEST_OUTPUT_DIR "/quillpad-main-window.png")));

    // A second start hands its packages over and ends, without touching the
    // log folder (it neither wipes nor writes the running one's logs).
    const QString xpak = package(QStringLiteral("Translate.xpak"));
    const QString xskn = package(QStringLiteral("Night.xskn"));
    const QDir logFolder = QFileInfo(uiLog()).dir();
    // Sorted by name, as is the listing after the second start, so equal indexes can be compared.
    const QFileInfoList logsBefore = logFolder.entryInfoList(QDir::Files, QDir::Name);
    const QString mainLogBefore = readAll(logFolder.filePath(QStringLiteral("VevoVu.log")));
    QProcess second;
    second.start(QStringLiteral(QP_QUILLPAD_PROGRAM), {xpak, xskn});
    ASSERT_TRUE(testsupport::endsWhileBusy(second));
    // Checked beside the exit code, which means nothing for a process that crashed.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QFileInfoList logsAfter = logFolder.entryInfoList(QDir::Files, QDir::Name);
    // Fatal, because the loop below uses indexes of logsBefore in logsAfter.
    ASSERT_EQ(logsAfter.size(), logsBefore.size());
    for (int i = 0; i < logsBefore.size(); ++i) {
        EXPECT_EQ(logsAfter[i].fileName(), logsBefore[i].fileName());
        EXPECT_GE(logsAfter[i].size(), logsBefore[i].size()) << logsBefore[i].fileName().toStdString();
    }
    // The running program may still log (its event loop has just begun), so
    // the main log must only have grown, and hold no second start's banner.
    const QString mainLogAfter = readAll(logFolder.filePath(QStringLiteral("VevoVu.log")));
    // A log that was wiped or begun anew would no longer start with the earlier text.
    EXPECT_TRUE(mainLogAfter.startsWith(mainLogBefore));
    EXPECT_EQ(mainLogAfter.count(QLatin1String("qInstallMsgHandler installed...")), 1);

    const QString received = QStringLiteral("Received message through pipe: \"%1\"");
    // Waits for the last message of the second start. The order of all three is then compared in a
    // single reading of the log, so the positions belong to the same text.
    ASSERT_TRUE(eventually([&] { return readAll(uiLog()).contains(received.arg(xskn)); }))
        << readAll(uiLog()).toStdString();
    const QString log = readAll(uiLog());
    const int show = log.indexOf(received.arg(QStringLiteral("show")));
    const int first = log.indexOf(received.arg(xpak));
    const int last = log.indexOf(received.arg(xskn));
    // indexOf() gives -1 for a missing message. Without this check, show = -1 would still count as
    // less than first. A missing xpak message gives first = -1 and fails the next comparison.
    EXPECT_GE(show, 0);
    EXPECT_LT(show, first);
    EXPECT_LT(first, last);
    EXPECT_EQ(viewableWindows(QStringLiteral("Quillpad"), m_first.processId()).size(), 1)
        << "a second window appeared";

    // The desktop ends the session: a clean quit.
    m_first.terminate();
    ASSERT_TRUE(testsupport::endsWhileBusy(m_first));
    // terminate() sends SIGTERM. A process that leaves it to the default action is reported as
    // CrashExit, so NormalExit shows that the program handled the signal and quit by itself.
    EXPECT_EQ(m_first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_first.exitCode(), 0);

    // The log folder holds this start's banner and the orderly end.
    const QString ended = readAll(uiLog());
    EXPECT_TRUE(ended.contains(QLatin1String("Starting  Quillpad : \"")));
    EXPECT_TRUE(ended.contains(QLatin1String("Build info:")));
    EXPECT_TRUE(ended.contains(QLatin1String("Leaving void ScanApplication::finish()")));
    const QString main = readAll(QFileInfo(uiLog()).dir().filePath(QStringLiteral("VevoVu.log")));
    EXPECT_TRUE(main.contains(QLatin1String("crash handler uninstalled...")));
}

// Absence can only be judged at a known moment, so the test first waits for the log line that
// marks the end of start-up, and only then looks for windows.
TEST_F(Program, StartedInTheTrayItShowsNothingUntilALaterStartAsksForTheWindow)
{
    m_first.setProcessChannelMode(QProcess::ForwardedChannels);
    m_first.start(QStringLiteral(QP_QUILLPAD_PROGRAM), {QStringLiteral("/tray")});
    ASSERT_TRUE(m_first.waitForStarted(10000));
    // The event loop runs: the start-up, window display included, is over.
    ASSERT_TRUE(eventually([&] {
        // For an empty path, QFileInfo::dir() is the current folder, so the main log is looked up
        // only once Ui.log exists.
        return !uiLog().isEmpty()
            && readAll(QFileInfo(uiLog()).dir().filePath(QStringLiteral("VevoVu.log")))
                   .contains(QLatin1String("Scan Application will be executed"));
    }));
    EXPECT_TRUE(viewableWindows(QStringLiteral("Quillpad"), m_first.processId()).isEmpty())
        << "a window or splash is shown";

    QProcess second;
    second.start(QStringLiteral(QP_QUILLPAD_PROGRAM), QStringList());
    ASSERT_TRUE(testsupport::endsWhileBusy(second));
    EXPECT_EQ(second.exitCode(), 0);
    // The window must belong to the first process, whose id is the one asked for. It may appear
    // after the second process has ended, hence the poll.
    EXPECT_TRUE(eventually(
        [&] { return viewableWindows(QStringLiteral("Quillpad"), m_first.processId()).size() == 1; }));

    m_first.terminate();
    ASSERT_TRUE(testsupport::endsWhileBusy(m_first));
    EXPECT_EQ(m_first.exitCode(), 0);
}

// Needs no display, so it does without the fixture. It runs the real installation into an empty
// folder, then checks the files from outside.
TEST(Installation, EveryFileGoesBelowTheChosenPrefixWhereTheProgramFindsIt)
{
    testsupport::TempDir prefix;
    const QString root = QString::fromStdString(prefix.path().string());
    QProcess install;
    // Error messages join the normal output, so a failed installation shows them in the
    // assertion's text.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(QP_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(QP_BINARY_DIR), QStringLiteral("--prefix"), root});
    ASSERT_TRUE(install.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(install.readAll());
    ASSERT_EQ(install.exitCode(), 0) << output.toStdString();

    // What the installation wrote, as it says; all of it below the prefix.
    QStringList written;
    // Multiline mode lets ^ and $ match at each line: "-- Installing: /tmp/p/bin/quillpad" yields
    // "/tmp/p/bin/quillpad".
    const QRegularExpression line(
        QStringLiteral("^-- (?:Installing|Up-to-date|Set runtime path of): \"?(.+?)\"?$"),
        QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(output); it.hasNext();)
        written << it.next().captured(1);
    // The list is written before the checks on it, so it is there to read when one of them fails.
    const fs::path listing = testsupport::testOutputFolder("Installation") / "installed-files.txt";
    QFile list(QString::fromStdString(listing.string()));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Text));
    list.write(written.join(QLatin1Char('\n')).toUtf8() + '\n');
    list.close();
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(written.isEmpty()) << output.toStdString();
    // The added slash keeps a sibling out: "/tmp/ab/x" starts with "/tmp/a" but not with
    // "/tmp/a/".
    for (const QString& file : qAsConst(written))
        EXPECT_TRUE(file.startsWith(root + QLatin1Char('/')))
            << file.toStdString() << " is outside the prefix";
    // Nothing else appeared beside the prefix's usual folders.
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{"bin", "lib", "libexec", "share"}));
    // The program's own extensions lie with its libraries, its default skin,
    // manual page and copyright in share.
    for (const char* id : {"ShareTwitter", "ShareFlickr", "ShareFacebook", "GoogleTranslate", "DropBox",
             "Evernote", "GoogleSearchByImage", "MacMail"})
        EXPECT_TRUE(
            QFileInfo::exists(QStringLiteral("%1/%2/%3/description.xml")
                                  .arg(root, QLatin1String(QP_INSTALL_EXTENSIONSDIR), QLatin1String(id))))
            << id;
    for (const char* file : {"/share/quillpad/skin/def/skin.pack", "/share/quillpad/skin/def/description.xml",
             "/share/man/man1/quillpad.1.gz", "/share/doc/quillpad/copyright",
             "/share/doc/quillpad/changelog.gz"})
        EXPECT_TRUE(QFileInfo::exists(root + QLatin1String(file))) << file;
    // The prefix is a temporary folder chosen during this test, so the helper's path in the policy
    // has to follow the prefix given to the installation.
    EXPECT_TRUE(readAll(root + QStringLiteral("/share/polkit-1/actions/com.velmor.quillpad.policy"))
                    .contains(root + QStringLiteral("/libexec/quillpad/quillpad-admin-helper")));

    // The installed program resolves its own libraries, not the build's.
    const QString program = root + QStringLiteral("/bin/quillpad");
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    // run() returns standard output only. Empty output would pass the "not found" check but fail
    // the library matches after it.
    const QString libraries = run(QStringLiteral("ldd"), {program});
    EXPECT_FALSE(libraries.contains(QLatin1String("not found"))) << libraries.toStdString();
    // With root /tmp/p and library folder lib, this accepts "liblogbook.so.1 =>
    // /tmp/p/bin/../lib/liblogbook.so.1": the \S* after the root takes in "bin/../". The root is
    // escaped because it may hold characters special to a pattern.
    for (const char* library : {"liblogbook.so", "libveneer.so"})
        EXPECT_TRUE(libraries.contains(
            QRegularExpression(QStringLiteral("%1\\S* => %2/\\S*%3/%1")
                                   .arg(QLatin1String(library), QRegularExpression::escape(root),
                                       QStringLiteral(QP_INSTALL_LIBDIR)))))
            << library << " is not the installed one:\n"
            << libraries.toStdString();

    // The desktop entry starts the program with the opened files' paths.
    const QString entry = readAll(root + QStringLiteral("/share/applications/quillpad.desktop"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Exec=quillpad %[FU]$"), QRegularExpression::MultilineOption)
            .match(entry)
            .hasMatch())
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QLatin1String("application/x-quillpad-extension;")));
    EXPECT_TRUE(entry.contains(QLatin1String("application/x-quillpad-skin;")));
    // The line breaks on both sides make this match a whole line, not part of a longer value.
    EXPECT_TRUE(entry.contains(QLatin1String("\nIcon=quillpad\n")));
    EXPECT_FALSE(QImage(root + QStringLiteral("/share/icons/hicolor/128x128/apps/quillpad.png")).isNull());

    // The shared MIME database of the prefix (built by the installation)
    // names the package kinds, as a desktop's file manager asks it.
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        GTEST_SKIP() << "needs update-mime-database (shared-mime-info)";
    ASSERT_TRUE(QFile::exists(root + QStringLiteral("/share/mime/mime.cache")));
    // This process has not asked the database yet: it reads these folders.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + QStringLiteral("/share")));
    // Points to a folder the installation does not create, so types from the user's own database
    // cannot decide the result.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/no-user-data")));
    const QMimeDatabase database;
    const struct {
        const char* file;
        const char* type;
    } cases[] = {
        {"Translate.xpak", "application/x-quillpad-extension"},
        {"Night.xskn", "application/x-quillpad-skin"},
    };
    // MatchExtension looks at the name alone, so neither file has to exist.
    for (const auto& c : cases)
        EXPECT_EQ(database.mimeTypeForFile(QString::fromLatin1(c.file), QMimeDatabase::MatchExtension).name(),
            QString::fromLatin1(c.type))
            << c.file;
}
