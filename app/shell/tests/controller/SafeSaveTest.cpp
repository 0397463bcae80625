#include "shell/controller/SafeSave.h"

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

void write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(SafeSave, AFailedSaveKeepsTheUsersFileAndLeavesNothingBeside)
{
    testsupport::TempDir dir{"qp-safe-save"};
    const QString target = pathIn(dir, "letter.png");
    const struct {
        const char* what;
        std::function<bool(const QString&)> writer;
    } failures[] = {
        {"writer reports failure", [](const QString& path) {
             write(path, "half");
             return false;
         }},
        {"writer throws", [](const QString&) -> bool { throw std::runtime_error("disk full"); }},
        {"writer claims success but writes nothing", [](const QString&) { return true; }},
    };
    for (const auto& failure : failures) {
        write(target, "the user's letter");
        QString error;
        EXPECT_FALSE(shell::replaceFileSafely(target, pathIn(dir, "work"), failure.writer, &error)) << failure.what;
        EXPECT_FALSE(error.isEmpty()) << failure.what;
        EXPECT_EQ(read(target), QByteArray("the user's letter")) << failure.what;
        EXPECT_EQ(QDir(pathIn(dir, "")).entryList(QDir::Files | QDir::Hidden), QStringList{"letter.png"})
            << failure.what;
        EXPECT_EQ(QDir(pathIn(dir, "work")).entryList(QDir::Files | QDir::Hidden), QStringList()) << failure.what;
    }
}

TEST(SafeSave, ACompleteSaveReplacesTheFileWithTheTargetsSuffixSeenByTheWriter)
{
    testsupport::TempDir dir{"qp-safe-save"};
    const QString target = pathIn(dir, "letter.png");
    write(target, "old");
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QString seenPath;
    EXPECT_TRUE(shell::replaceFileSafely(target, pathIn(dir, "work"), [&](const QString& path) {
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
    EXPECT_EXIT(
        {
            shell::replaceFileSafely(target, work, [](const QString& path) -> bool {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write("half a picture");
                file.flush();
                raise(SIGKILL);
                return true;
            });
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(read(target), QByteArray("the user's letter"));
    EXPECT_EQ(QDir(pathIn(dir, "")).entryList(QDir::Files | QDir::Hidden), QStringList{"letter.png"});
    shell::removeLeftoverSaves(work);
    EXPECT_EQ(QDir(work).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A kill while the finished file is copied over the target leaves no
// temporary either: the copy goes through a file that has no name until it
// replaces the target.
TEST(SafeSave, ACopyKilledHalfWayLeavesNothingBesideTheTarget)
{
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

} // namespace
