/*
 * Runs shell::runProgram() from start to finish in a temporary home, with recording parts handed
 * in, and checks what it leaves behind: exit code, log messages, log files and settings. A
 * shelltest::Script tells the parts what to do, such as the code to quit with or an exception to
 * throw, while a Journal and a RecordedLogger keep what happened.
 */
#include "shell/entry/ProgramEntry.h"

#include "shell/entry/DamagedSettingsNotice.h"
#include "startup/StartupFakes.h"
#include "testsupport/RecordingAppender.h"
#include "testsupport/TestMain.h"

#include "logbook/PathsPool.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"
#include "veneer/Logger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <random>

namespace {

// A file that cannot be opened reads as empty, so a check that old text is gone holds whether the
// file was deleted or begun anew.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(ProgramEntry, TheEventLoopsCodeIsTheExitCodeAndOnlyAQuitRemovesTheCrashHandler)
{
    const struct {
        int loopCode;
        bool uninstalled;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        testsupport::OwnApplication own;
        testsupport::TempHome home;
        // The previous session's logs; numbered backups are kept.
        const QString logs = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillpad/logs/app");
        ASSERT_TRUE(QDir().mkpath(logs));
        // Ui.log and nImages.csv must lose this text during the run, while the backup
        // Utilization.log.1 must come through unchanged.
        for (const char* name : {"Ui.log", "nImages.csv", "Utilization.log", "Utilization.log.1"}) {
            QFile file(logs + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("previous session\n");
        }

        // log4cplus is configured once per process and each configuration
        // replaces the appenders: configured here first, the program's own
        // call leaves the recorder in place.
        Logging::Secret::configureProperties(logs, QStringLiteral(":/deployment.properties.default"));
        testsupport::RecordedLogger log("Main");
        shelltest::Journal journal;
        shelltest::Script script;
        script.quitWith = c.loopCode;
        // argv holds pointers to writable characters, which a string literal does not provide, and
        // ends with a null pointer as in main().
        static char name[] = "quillpad";
        char* argv[] = {name, nullptr};
        const int exitCode = shell::runProgram(1, argv, shelltest::recordingParts(journal, script));

        SCOPED_TRACE(c.loopCode);
        EXPECT_EQ(exitCode, c.loopCode);
        EXPECT_EQ(pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->logDir(), logs);
        EXPECT_TRUE(journal.contains(QStringLiteral("window.delete"))) << "finish() did not run";
        EXPECT_FALSE(
            readAll(logs + QStringLiteral("/VevoVu.log")).contains(QLatin1String("previous session")));
        EXPECT_TRUE(log.contains("Scan Application is finished..."));
        // Code 0 expects this line and code 1 expects it missing, whereas the finishing and EOF
        // lines come with both.
        EXPECT_EQ(log.contains("crash handler uninstalled..."), c.uninstalled);
        EXPECT_TRUE(log.contains("EOF"));
        EXPECT_FALSE(
            readAll(logs + QStringLiteral("/nImages.csv")).contains(QLatin1String("previous session")));
        EXPECT_FALSE(readAll(logs + QStringLiteral("/Ui.log")).contains(QLatin1String("previous session")));
        EXPECT_EQ(readAll(logs + QStringLiteral("/Utilization.log.1")), QStringLiteral("previous session\n"));
    }
}

TEST(ProgramEntry, AStartUpStepThatThrowsEndsTheProgramWithExitCodeOneAndAnOrderlyTeardown)
{
    testsupport::OwnApplication own;
    testsupport::TempHome home;
    const QString logs = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillpad/logs/app");
    Logging::Secret::configureProperties(logs, QStringLiteral(":/deployment.properties.default"));
    testsupport::RecordedLogger log("Main");
    shelltest::Journal journal;
    shelltest::Script script;
    script.firstRunThrows = "the settings store is unreadable";
    static char name[] = "quillpad";
    char* argv[] = {name, nullptr};

    // The exception must not escape runProgram(): it becomes exit code 1 and a single error line
    // with its text, and the finishing line is still logged.
    EXPECT_EQ(shell::runProgram(1, argv, shelltest::recordingParts(journal, script)), 1);
    // An ASSERT because front() below needs an element.
    ASSERT_EQ(log.messages(log4cplus::ERROR_LOG_LEVEL).size(), 1u);
    EXPECT_NE(log.messages(log4cplus::ERROR_LOG_LEVEL).front().find("the settings store is unreadable"),
        std::string::npos);
    EXPECT_TRUE(log.contains("Scan Application is finished..."));
    EXPECT_FALSE(log.contains("crash handler uninstalled..."));
}

// 3,000 random bytes in the user's store: the store is kept aside under a
// new name, the user is told once while the start-up goes on, and the
// settings the start-up writes reach a fresh store.
TEST(ProgramEntry, ADamagedSettingsStoreIsKeptAsideAndTheProgramStartsWithItsDefaults)
{
    testsupport::OwnApplication own;
    testsupport::TempHome home;
    const QString logs = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillpad/logs/app");
    Logging::Secret::configureProperties(logs, QStringLiteral(":/deployment.properties.default"));
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmor");
    const QString store = folder + QStringLiteral("/Quillpad.Settings.tconf");
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray noise(3000, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(3000);
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(noise);
    }

    // Two starts share one home. The first meets the noise; the second meets the store the first
    // one wrote, and must neither show a notice nor set another file aside, so one kept file is
    // found in both rounds.
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged store" : "the next start");
        testsupport::RecordedLogger log("Main");
        shelltest::Journal journal;
        shelltest::Script script;
        script.quitWith = 0;
        // Stays -1 if the first-run step is never reached, which matches neither expected count.
        int notices = -1;
        // Runs inside the start-up: the notice has to be visible by then, and the value set here
        // must reach the fresh store, where it is read back after the program has ended.
        script.firstRunDoes = [&notices] {
            pb_utilities::ConfigUi().set(configUi::jpegQuality, 77);
            notices = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                notices += widget->objectName() == QLatin1String(shell::kDamagedSettingsNoticeName)
                    && widget->isVisible();
        };
        static char name[] = "quillpad";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(shell::runProgram(1, argv, shelltest::recordingParts(journal, script)), 0);
        EXPECT_EQ(notices, damaged ? 1 : 0);
        EXPECT_EQ(pb_utilities::ConfigUi().jpegQuality(), 77);

        const QFileInfoList kept
            = QDir(folder).entryInfoList({QStringLiteral("Quillpad.Settings.tconf.damaged-*")});
        ASSERT_EQ(kept.size(), 1);
        QFile keptFile(kept.front().filePath());
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), noise);
        // The recorder is new in each round, so the kept file's path must be in the log of the
        // damaged start and missing from that of the next.
        EXPECT_EQ(log.contains(kept.front().filePath().toStdString()), damaged);
    }
}
