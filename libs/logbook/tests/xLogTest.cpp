/*
 * Writes through the xLog functions and reads the files back, to check the line format,
 * permissions, sharing of files by name and locking. A line reaches its file when its Streamer is
 * destroyed, for a temporary at the end of the statement, so the next statement can already read
 * it. Filer keeps a name's file open until the process ends, so each test uses log names of its
 * own; a shared name would mix the lines and upset the counts.
 */
#include "logbook/xLog.h"

#include "logbook/PathsPool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// Date, time to the millisecond and the fixed [0000] field. The digits are matched by count alone,
// since the clock's reading is not known beforehand.
const QString kPrefix = QStringLiteral(R"(\d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d\.\d{3} \[0000\] )");

QString logDir()
{
    return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->logDir();
}

QString logPath(const QString& name)
{
    return logDir() + "/" + name + ".log";
}

// A file that cannot be opened gives an empty list. Each log line ends with a newline, so split()
// yields one empty item too many, which is dropped: "a\nb\n" becomes a and b.
QStringList linesOf(const QString& name)
{
    QFile file(logPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(xLog, EachLevelWritesOneLineInTheLogFormat)
{
    *xLog::debug("AppFormat").addSpace().stream() << "first";
    *xLog::warning("AppFormat").stream() << "second";
    xLog::info("AppFormat").stream()->operator<<("third");
    *xLog::error("AppFormat").stream() << "fourth " << 4;
    *xLog::fatal("AppFormat").stream() << "fifth";
    {
        // 7 matches no level, so levelText() returns an empty string and "- " follows the prefix
        // directly.
        xLog::Streamer outOfRange(static_cast<xLog::Streamer::EMsg>(7), "AppFormat");
    }
    {
        // Nothing is streamed, yet the destructor still writes a line holding the prefix and the
        // level.
        xLog::Streamer empty(xLog::Streamer::EMsg_Info, "AppFormat");
    }

    const QStringList lines = linesOf("AppFormat");
    // The first entry has two spaces before its word: one from the "- " separator and one from
    // addSpace().
    const QString expected[] = {
        "DEBUG - " + QRegularExpression::escape(" first"),
        "WARN  - second",
        "INFO  - third",
        "ERROR - fourth 4",
        "FATAL - fifth",
        "- ",
        "INFO  - ",
    };
    ASSERT_EQ(lines.size(), 7) << lines.join('\n').toStdString();
    for (int i = 0; i < 7; ++i) {
        const QRegularExpression pattern("^" + kPrefix + expected[i] + "$");
        EXPECT_TRUE(pattern.match(lines[i]).hasMatch()) << lines[i].toStdString();
    }
}

TEST(xLog, LogFilesAndTheirFolderAreForTheUserAloneWhateverTheUmask)
{
    // Under umask 022 a file created with mode 0666 ends up as 0644 and a folder created with 0777
    // as 0755, so the stricter modes expected below must be asked for by the logger. The umask
    // belongs to the whole process and is put back right after the line is written.
    const mode_t previous = umask(022);
    *xLog::info("AppPrivate").stream() << "mine";
    umask(previous);
    struct stat file {
    }, folder{};
    ASSERT_EQ(stat(QFile::encodeName(logPath("AppPrivate")).constData(), &file), 0);
    ASSERT_EQ(stat(QFile::encodeName(logDir()).constData(), &folder), 0);
    EXPECT_EQ(file.st_mode & 07777, 0600u);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(linesOf("AppPrivate").size(), 1);
}

TEST(xLog, FirstLineDeletesAFileLeftByAnEarlierRun)
{
    // The folder may not exist yet if nothing was logged earlier in this process.
    QDir().mkpath(logDir());
    QFile stale(logPath("AppStale"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left over\n");
    stale.close();

    *xLog::info("AppStale").stream() << "fresh";
    const QStringList lines = linesOf("AppStale");
    // The old text is gone because logFile() removes and truncates the file when a name is first
    // used. Later lines under that name are added to the open file.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("INFO  - fresh"));
}

TEST(xLog, NamesGetTheirOwnFilesAndOneNameIsShared)
{
    *xLog::info("AppShare").stream() << "from twitter";
    *xLog::info("AppShare").stream() << "from flickr";
    *xLog::info("AppMacMail").stream() << "from mail";
    EXPECT_EQ(linesOf("AppShare").size(), 2);
    EXPECT_EQ(linesOf("AppMacMail").size(), 1);
    EXPECT_EQ(
        xLog::Filer::getInstance()->getFile("AppShare"), xLog::Filer::getInstance()->getFile("AppShare"));
}

// An extension passes its log name as a string over its own constant data,
// which goes away when the module is unloaded while the log stays open:
// here a name over a buffer that is overwritten after the first line.
TEST(xLog, ANameKeepsItsLogAfterTheCallersTextIsGone)
{
    const QString text = QStringLiteral("AppUnloaded");
    std::vector<QChar> buffer(text.constBegin(), text.constEnd());
    *xLog::info(QString::fromRawData(buffer.data(), int(buffer.size()))).stream() << "from the module";
    // fromRawData() copies nothing, so a map key sharing this buffer would now read as x's. The
    // lookup for the second line would then miss it, and opening the file again would wipe the
    // first line.
    std::fill(buffer.begin(), buffer.end(), QLatin1Char('x'));

    *xLog::info(text).stream() << "after it left";
    const QStringList lines = linesOf(text);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.at(0).endsWith("from the module"));
    EXPECT_TRUE(lines.at(1).endsWith("after it left"));
}

TEST(xLog, ANameThatFailedToOpenIsNeverRetried)
{
    // A folder in the way of the log file makes the open fail.
    ASSERT_TRUE(QDir().mkpath(logPath("AppBlocked")));
    *xLog::error("AppBlocked").stream() << "lost";
    // The failure is stored in the map as a null entry, which getFile() returns as a null pointer.
    EXPECT_EQ(xLog::Filer::getInstance()->getFile("AppBlocked"), nullptr);

    ASSERT_TRUE(QDir(logPath("AppBlocked")).removeRecursively());
    *xLog::error("AppBlocked").stream() << "still lost";
    // With the folder gone an open could succeed, so the absent file shows that the stored null
    // entry was used.
    EXPECT_FALSE(QFile::exists(logPath("AppBlocked")));
}

// Each Streamer builds its line in its own buffer and holds the file's lock just for the write and
// flush. The threads also race for the first use of the name, where the map's lock lets one of
// them open the file.
TEST(xLog, LinesFromManyThreadsNeverInterleave)
{
    const int threadCount = 8;
    const int linesPerThread = 300;
    const QString payload(300, QChar('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < linesPerThread; ++i)
                *xLog::info("AppThreads").stream() << "T" << t << " " << i << " " << payload;
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const QStringList lines = linesOf("AppThreads");
    // 8 * 300 = 2400 lines. The pattern check below is still needed, as mixed lines could leave
    // the count unchanged.
    ASSERT_EQ(lines.size(), threadCount * linesPerThread);
    const QRegularExpression pattern("^" + kPrefix + "INFO  - T[0-7] \\d+ x{300}$");
    for (const QString& line : lines)
        ASSERT_TRUE(pattern.match(line).hasMatch()) << line.toStdString();
}
