/*
 * Checks that writing over a user's file either completes or leaves the old contents, with no
 * temporary beside it. replaceFileSafely lets a callback render the file and is given a separate
 * work folder, while copyFileSafely copies a finished file over the target. Tests that kill the
 * process, limit the file size or fill the disk run that part inside EXPECT_EXIT, in a child
 * process. The parent then judges the outcome by the signal or exit code, and after a kill it also
 * inspects the files left behind.
 */
#include "shell/controller/SafeSave.h"

#include "testsupport/FullDisk.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <csignal>

#include <stdexcept>

namespace {

QString pathIn(const testsupport::TempDir& dir, const char* name)
{
    return QString::fromStdString((dir / name).string());
}

// Truncates what was there. The ASSERT needs a void function and leaves only this helper, so a
// caller goes on after a failed open.
void write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The marker keeps a lost file from comparing equal to an empty one.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(SafeSave, AFailedSaveKeepsTheUsersFileAndLeavesNothingBeside)
{
    testsupport::TempDir dir{"qp-safe-save"};
    const QString target = pathIn(dir, "letter.png");
    // Three ways to fail: a false result with a partial file left behind, an exception that must
    // not escape replaceFileSafely, and a true result with no file to show for it.
    const struct {
        const char* what;
        std::function<bool(const QString&)> writer;
    } failures[] = {
        {"writer reports failure",
            [](const QString& path) {
                write(path, "half");
                return false;
            }},
        {"writer throws", [](const QString&) -> bool { throw std::runtime_error("disk full"); }},
        {"writer claims success but writes nothing", [](const QString&) { return true; }},
    };
    for (const auto& failure : failures) {
        // Written again for each case, so that damage done by one failure cannot show up in the
        // next.
        write(target, "the user's letter");
        QString error;
        EXPECT_FALSE(shell::replaceFileSafely(target, pathIn(dir, "work"), failure.writer, &error))
            << failure.what;
        EXPECT_FALSE(error.isEmpty()) << failure.what;
        EXPECT_EQ(read(target), QByteArray("the user's letter")) << failure.what;
        // The Files filter leaves out the "work" folder itself, and Hidden brings in temporaries
        // whose names begin with a dot.
        EXPECT_EQ(QDir(pathIn(dir, "")).entryList(QDir::Files | QDir::Hidden), QStringList{"letter.png"})
            << failure.what;
        EXPECT_EQ(QDir(pathIn(dir, "work")).entryList(QDir::Files | QDir::Hidden), QStringList())
            << failure.what;
    }
}

TEST(SafeSave, ACompleteSaveReplacesTheFileWithTheTargetsSuffixSeenByTheWriter)
{
    testsupport::TempDir dir{"qp-safe-save"};
    const QString target = pathIn(dir, "letter.png");
    write(target, "old");
    // ReadOther is set on the old file so that the check below can see that the replacement has it
    // as well.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QString seenPath;
    EXPECT_TRUE(shell::replaceFileSafely(target, pathIn(dir, "work"), [&](const QString& path) {
        // The path is noted because an image writer may choose its format from the suffix; the
        // work file therefore has to end in ".png" like the target.
        seenPath = path;
        write(path, "new");
        return true;
    }));
    EXPECT_TRUE(seenPath.endsWith(QLatin1String(".png")));
    EXPECT_EQ(read(target), QByteArray("new"));
    EXPECT_TRUE(QFile::permissions(target) & QFileDevice::ReadOther);
    EXPECT_EQ(QDir(pathIn(dir, "")).entryList(QDir::Files | QDir::Hidden), QStringList{"letter.png"});
}

// The process dies while the writer renders the file: nothing is left
// beside the user's file, and what is left in the work folder goes at the
// next start.
TEST(SafeSave, ASaveKilledWhileWritingLeavesNothingBesideTheTarget)
{
    testsupport::TempDir dir{"qp-safe-save"};
    const QString target = pathIn(dir, "letter.png");
    const QString work = pathIn(dir, "work");
    write(target, "the user's letter");
    // The statement runs in a child process, so the signal ends only that one. SIGKILL cannot be
    // caught: no destructor or clean-up code runs in the child, as in a real crash.
    EXPECT_EXIT(
        {
            shell::replaceFileSafely(target, work, [](const QString& path) -> bool {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write("half a picture");
                // Hands the buffered bytes to the system, so that a half-written file really
                // exists when the process dies.
                file.flush();
                raise(SIGKILL);
                return true;
            });
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(read(target), QByteArray("the user's letter"));
    EXPECT_EQ(QDir(pathIn(dir, "")).entryList(QDir::Files | QDir::Hidden), QStringList{"letter.png"});
    // Stands for the next start: the killed process could not tidy its work folder, so this call
    // has to empty it.
    shell::removeLeftoverSaves(work);
    EXPECT_EQ(QDir(work).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A kill while the finished file is copied over the target leaves no
// temporary either: the copy goes through a file that has no name until it
// replaces the target.
TEST(SafeSave, ACopyKilledHalfWayLeavesNothingBesideTheTarget)
{
    // QSaveFile is used directly, since the kill has to fall between writing and commit. Commit is
    // never reached, so the target must still read "old".
    testsupport::TempDir dir{"qp-safe-save"};
    const QString target = pathIn(dir, "page.pdf");
    write(target, "old");
    EXPECT_EXIT(
        {
            QSaveFile out(target);
            out.open(QIODevice::WriteOnly);
            out.write("half");
            out.flush();
            raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(read(target), QByteArray("old"));
    EXPECT_EQ(QDir(pathIn(dir, "")).entryList(QDir::Files | QDir::Hidden), QStringList{"page.pdf"});
}

TEST(SafeSave, CopyReplacesOnlyWhenTheSourceCanBeRead)
{
    testsupport::TempDir dir{"qp-safe-save"};
    const QString target = pathIn(dir, "page.pdf");
    write(target, "old");
    EXPECT_FALSE(shell::copyFileSafely(pathIn(dir, "missing.pdf"), target));
    EXPECT_EQ(read(target), QByteArray("old"));
    write(pathIn(dir, "scan.pdf"), "produced");
    EXPECT_TRUE(shell::copyFileSafely(pathIn(dir, "scan.pdf"), target));
    EXPECT_EQ(read(target), QByteArray("produced"));
}

// A 200 KiB scan made beforehand, to be copied where there is no room.
QString bigSource(const testsupport::TempDir& dir)
{
    const QString source = pathIn(dir, "scan.pdf");
    // More than the 64 KiB limit set in the next test, so the copy starts and then fails part-way.
    write(source, QByteArray(200 * 1024, 'x'));
    return source;
}

// The copy runs out of room part-way: the system's reason is given (not
// "Unknown error"), and only the user's old file is left.
TEST(SafeSave, ACopyThatRunsOutOfRoomGivesTheReasonAndLeavesOnlyTheOldFile)
{
    testsupport::TempDir dir{"qp-safe-save"};
    const QString source = bigSource(dir);
    // The target gets a folder of its own, so that the source does not appear in the listing of
    // what is left.
    const QString target = pathIn(dir, "out/page.pdf");
    QDir().mkpath(pathIn(dir, "out"));
    write(target, "old");
    // The child exits with 2 when the limit cannot be set, 1 when a check fails and 0 when all
    // hold. std::_Exit skips destructors, so the child does not remove the temporary folder the
    // parent still uses. diskFull starts as true to prove that the copy sets it to false: a size
    // limit is not a full disk.
    EXPECT_EXIT(
        {
            if (!testsupport::limitFileSize(64 * 1024))
                std::_Exit(2);
            QString error;
            bool diskFull = true;
            const bool copied = shell::copyFileSafely(source, target, &error, &diskFull);
            const bool leftAlone = read(target) == "old"
                && QDir(pathIn(dir, "out")).entryList(QDir::Files | QDir::Hidden) == QStringList{"page.pdf"};
            std::_Exit(!copied && error.contains("File too large") && !diskFull && leftAlone ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SafeSave, ACopyOntoAFullDiskSaysTheDiskIsFull)
{
    // Where mounting is not permitted the test is skipped, not failed, because the full disk
    // cannot be produced.
    if (!testsupport::canMountPrivately())
        GTEST_SKIP() << "no right to mount a file system of the test's own here";
    testsupport::TempDir dir{"qp-safe-save"};
    const QString source = bigSource(dir);
    const testsupport::TempDir full{"qp-full-disk"};
    // Here diskFull starts as false and must become true. The source lies in another folder, so
    // reading it works and only the writing meets the full disk. No old file exists this time, so
    // the folder has to end up empty.
    EXPECT_EXIT(
        {
            if (!testsupport::fillUpFolder(full.path()))
                std::_Exit(2);
            const QString target = QString::fromStdString((full / "page.pdf").string());
            QString error;
            bool diskFull = false;
            const bool copied = shell::copyFileSafely(source, target, &error, &diskFull);
            const bool nothingLeft = QDir(QString::fromStdString(full.path().string()))
                                         .entryList(QDir::Files | QDir::Hidden)
                                         .isEmpty();
            std::_Exit(
                !copied && diskFull && error.contains("No space left on device") && nothingLeft ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
