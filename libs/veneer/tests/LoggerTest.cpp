/*
 * Checks how the logging setup turns a property file into working log files: it fills the log
 * folder into a copy in the temporary folder, configures log4cplus and then reports itself as
 * configured. That state belongs to the whole process and a second setup after a success does
 * nothing, so tests that need an unconfigured start run their body in a fresh process. Other tests
 * cover the placeholder copy, the two built-in property files and the conversion from QString to
 * wide strings, which need no configured logging.
 */
#include "veneer/Logger.h"

#include "logbook/PathsPool.h"
#include "testsupport/FreshProcess.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <log4cplus/loggingmacros.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// The tests append a file name straight to this path, so it has to end with a separator.
QString tempDir()
{
    return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
}

// An unreadable file gives the same empty string as an empty one. A check that some text is absent
// would pass on a missing file, so it needs another check that the content was there.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString q(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// The permission bits of a file or folder.
unsigned modeOf(const QString& path)
{
    struct stat st { };
    // The mask keeps the permission bits and drops the file type, so a folder with mode 040700
    // gives 0700. The failure value 0xFFFF has bits outside 07777, so a missing file can't match
    // an expected mode.
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFFu;
}

// Matches the start of a log line: a dotted date, a time with milliseconds and a number in
// brackets, padded on the left with spaces, as in "[  42] ". The ^ finds a line inside a whole
// file only when the expression is built with MultilineOption.
const char* const kFilePattern = R"(^\d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d\.\d{3} \[ *\d+\] )";

} // namespace

TEST(Logger, DeploymentConfigurationWritesTheApplicationLogFiles)
{
    QP_IN_FRESH_PROCESS([&] {
        testsupport::TempDir dir;
        const QString logs = q(dir / "logs");
        const QString property = QStringLiteral(":/deployment.properties.default");
        // Proves that the process starts without a configuration; otherwise the call below would
        // return early and the checks would say nothing about it.
        ASSERT_FALSE(Logging::isStandardConfigured());
        EXPECT_TRUE(Logging::logDirectory().isEmpty());

        Logging::Secret::configureProperties(logs, property);
        ASSERT_TRUE(Logging::isStandardConfigured());
        EXPECT_EQ(Logging::logDirectory(), logs);
        for (const char* name : {"Core.log", "System.log", "VevoVu.log", "Ui.log", "Ocr.log", "nImages.csv"})
            EXPECT_TRUE(QFile::exists(logs + "/" + name)) << name;
        EXPECT_TRUE(QDir(logs + "/old_Reports").exists());

        // The four events differ in logger name and level, and the checks below look for each in
        // the file it is expected to reach. The DEBUG event under Utilities must be missing from
        // Core.log, while the INFO event of Utilities.MemmapImage must arrive in both Ui.log and
        // Core.log.
        LOG4CPLUS_DEBUG(Logging::Secret::getLogger(L"Ui.Updater.StandardDownloader"), "below Ui");
        LOG4CPLUS_DEBUG(Logging::Secret::getLogger("Utilities.Helper"), "below Utilities, at WARN");
        LOG4CPLUS_INFO(Logging::Secret::getLogger("Utilities.MemmapImage"), "memmap");
        LOG4CPLUS_INFO(Logging::Secret::getLogger("Main"), "main line");

        const QString ui = readAll(logs + "/Ui.log");
        // Ui.log shows this logger without its first name part: Ui.Updater.StandardDownloader
        // becomes Updater.StandardDownloader. The MemmapImage line checked next keeps its full
        // name.
        EXPECT_TRUE(QRegularExpression(
            kFilePattern + QStringLiteral(R"(DEBUG - Updater\.StandardDownloader - below Ui$)"),
            QRegularExpression::MultilineOption)
                        .match(ui)
                        .hasMatch())
            << ui.toStdString();
        EXPECT_TRUE(ui.contains("INFO  - Utilities.MemmapImage - memmap"));
        const QString core = readAll(logs + "/Core.log");
        EXPECT_FALSE(core.contains("below Utilities"));
        // The {0,} accepts padding of any width between the logger name and the dash, so the check
        // doesn't depend on the column width in Core.log.
        EXPECT_TRUE(core.contains(QRegularExpression(R"(INFO  - Utilities.MemmapImage {0,} - memmap)")))
            << core.toStdString();
        EXPECT_TRUE(readAll(logs + "/VevoVu.log").contains("INFO  - Main - main line"));
    });
}

// log4cplus reports what it cannot set up on the standard error; a
// configuration that names an appender it does not define complains at
// every start.
TEST(Logger, TheDeploymentConfigurationSetsUpWithoutComplaint)
{
    QP_IN_FRESH_PROCESS([&] {
        testsupport::TempDir dir;
        ::testing::internal::CaptureStderr();
        Logging::Secret::configureProperties(
            q(dir / "logs"), QStringLiteral(":/deployment.properties.default"));
        // Ends the capture before the first assertion, so that an early return can't leave
        // standard error captured and failure messages stay visible.
        const std::string complaints = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(Logging::isStandardConfigured());
        EXPECT_EQ(complaints, std::string());
    });
}

TEST(Logger, LogFilesAndTheirFoldersAreForTheUserAloneWhateverTheUmask)
{
    testsupport::TempDir dir;
    const QString logs = q(dir / "logs");
    // With this umask an ordinary create would give folders 0755 and files 0644, so the 0700 and
    // 0600 expected below can only come from the logging setup itself. The umask applies to the
    // whole process and is put back before the first assertion, because a failing ASSERT returns
    // at once.
    const mode_t previous = umask(022);
    Logging::Secret::configureProperties(logs, QStringLiteral(":/deployment.properties.default"));
    LOG4CPLUS_INFO(Logging::Secret::getLogger("Main"), "main line");
    umask(previous);
    ASSERT_TRUE(Logging::isStandardConfigured());

    EXPECT_EQ(modeOf(logs), 0700u);
    EXPECT_EQ(modeOf(logs + "/old_Reports"), 0700u);
    for (const char* name : {"Core.log", "System.log", "VevoVu.log", "Ui.log", "Ocr.log", "nImages.csv"})
        EXPECT_EQ(modeOf(logs + "/" + name), 0600u) << name;
}

TEST(Logger, TheCopyLiesInThePrivateTemporaryFolderWithTheLogFolderFilledIn)
{
    QP_IN_FRESH_PROCESS([&] {
        testsupport::TempDir dir;
        const QString logs = q(dir / "logs");
        Logging::Secret::configureProperties(logs, ":/deployment.properties.default");
        const QString copyPath = tempDir() + "deployment.properties.default";
        const QString copy = readAll(copyPath);
        // Without this, a missing copy would be read as an empty string and the two checks for
        // absent text would pass.
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_FALSE(copy.contains("$LOGDIR$"));
        // The built-in file has Windows line ends, so the copy must have been rewritten with plain
        // newlines. The next check relies on that by ending in "\n".
        EXPECT_FALSE(copy.contains('\r'));
        EXPECT_TRUE(copy.contains("log4cplus.appender.UiFile.File=" + logs + "/Ui.log\n"));

        // A second call does nothing: the copy is not written again.
        ASSERT_TRUE(QFile::remove(copyPath));
        Logging::Secret::configureProperties(logs, ":/deployment.properties.default");
        EXPECT_FALSE(QFile::exists(copyPath));
    });
}

TEST(Logger, PlaceholderCopyReplacesEveryOccurrenceAndWritesForwardSlashes)
{
    testsupport::TempDir dir;
    const QString source = q(dir / "custom.properties");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The placeholder stands once in a comment line and twice in one value, so neither skipping
    // comments nor replacing only the first hit on a line would pass.
    file.write("# comment with $LOGDIR$\r\na=$LOGDIR$/x $LOGDIR$/y\r\nplain line\r\n");
    // Closing writes out the buffered bytes before addLogDirToProperties opens the file by its
    // path.
    file.close();

    QString path = source;
    // The second argument goes in as the source path and comes back as the path of the copy, which
    // keeps the file name. The folder C:\logs\app appears in the copy as C:/logs/app.
    ASSERT_TRUE(Logging::Secret::addLogDirToProperties(R"(C:\logs\app)", path));
    EXPECT_EQ(path, tempDir() + "custom.properties");
    EXPECT_EQ(readAll(path), "# comment with C:/logs/app\na=C:/logs/app/x C:/logs/app/y\nplain line\n");
}

TEST(Logger, MissingArgumentsOrPropertyFileLeaveLoggingInactive)
{
    QP_IN_FRESH_PROCESS([&] {
        testsupport::TempDir dir;
        const struct {
            QString folder;
            QString file;
            const char* reason;
        } cases[] = {
            {q(dir / "logs"), "", "!!! loggerConfigFile is empty."},
            {"", ":/deployment.properties.default", "!!! logDirectory is invalid."},
            {q(dir / "logs"), q(dir / "missing.properties"),
                "!!! Unable to prepare the logging config file."},
        };
        // The cases share one process, so each must leave logging unconfigured; a success would
        // turn the following calls into no-ops without any message.
        for (const auto& c : cases) {
            testing::internal::CaptureStderr();
            Logging::Secret::configureProperties(c.folder, c.file);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find("!!! Logging::configureProperties():\n"), std::string::npos) << err;
            EXPECT_NE(err.find(c.reason), std::string::npos) << err;
            EXPECT_NE(err.find("!!! The logging system will be inactive.\n"), std::string::npos) << err;
            EXPECT_FALSE(Logging::isStandardConfigured());
            EXPECT_TRUE(Logging::logDirectory().isEmpty());
        }
    });
}

TEST(Logger, CopyThatCannotBeWrittenLeavesLoggingUnconfiguredAndIsRetried)
{
    QP_IN_FRESH_PROCESS([&] {
        testsupport::TempDir dir;
        const QString logs = q(dir / "logs");
        // A folder in the way of the copy makes writing it fail.
        const QString blocker = tempDir() + "deployment.properties.default";
        ASSERT_TRUE(QDir().mkpath(blocker));

        testing::internal::CaptureStderr();
        Logging::Secret::configureProperties(logs, ":/deployment.properties.default");
        // The text is thrown away; the capture only keeps the expected complaint out of the test
        // output.
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(Logging::isStandardConfigured());
        EXPECT_TRUE(Logging::logDirectory().isEmpty());

        // With the folder gone the same call succeeds, which shows that a failed attempt isn't
        // remembered as a finished setup.
        ASSERT_TRUE(QDir(blocker).removeRecursively());
        Logging::Secret::configureProperties(logs, ":/deployment.properties.default");
        EXPECT_TRUE(Logging::isStandardConfigured());
        EXPECT_TRUE(QFile::exists(logs + "/Ui.log"));
    });
}

TEST(Logger, BothBuiltInPropertyFilesAreResourcesWithWindowsLineEnds)
{
    for (const char* path : {":/deployment.properties.default", ":/develop.properties.default"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        const QByteArray bytes = file.readAll();
        // Equal counts mean that no newline stands without a carriage return. For example,
        // "a\r\nb\n" would give 2 and 1.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << path;
        EXPECT_TRUE(bytes.contains("$LOGDIR$/Core.log")) << path;
    }
}

TEST(Logger, WideStringConversionJoinsSurrogatePairsAndKeepsLoneOnes)
{
    // U+1F600 lies outside the 16-bit range, so it takes two QChars and the string has four. The
    // expected wide string has three characters, which needs a wchar_t of 32 bits, as on Linux.
    const QString face = QString::fromUcs4(U"a\U0001F600b");
    ASSERT_EQ(face.size(), 4);
    EXPECT_EQ(Logging::qstring2wstring(face), std::wstring(L"a\U0001F600b"));

    QString lone;
    // The x between the high and the low surrogate keeps them from forming a pair, so each must
    // come through unchanged and the length stays 3.
    lone.append(QChar(0xD800)).append(QChar('x')).append(QChar(0xDC00));
    const std::wstring wide = Logging::qstring2wstring(lone);
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0], wchar_t(0xD800));
    EXPECT_EQ(wide[2], wchar_t(0xDC00));

    wchar_t out[4];
    // The result counts the wide characters written, 3 here, and not the 4 QChars read.
    EXPECT_EQ(Logging::copyQStringToWCharArray(face, out), 3);
    EXPECT_EQ(out[1], wchar_t(0x1F600));
    EXPECT_EQ(Logging::qstring2wstring(QString()), std::wstring());
}
