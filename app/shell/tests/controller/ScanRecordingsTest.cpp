/*
 * Checks how shell::ScanRecordings ties a recording folder to the scan that made it and copies it
 * out on request. Each test points it at a "logs" folder and plays scans through recordScan, which
 * writes the files between scanStarted and scanEnded. That order matters, because a folder belongs
 * to a scan by appearing while it runs. saveLast then copies the latest one into another folder
 * under the same temporary directory.
 */
#include "shell/controller/ScanRecordings.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ScanRecordingsTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const
    {
        return QDir(QString::fromStdString(dir.path().string())).absoluteFilePath(relative);
    }
    // Makes the parent folders first, since opening a file for writing does not. A short write
    // counts as a failure too.
    bool write(const QString& relative, const QByteArray& bytes) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
    // A file that cannot be opened gives a marker text, so it is not mistaken for an empty one.
    QByteArray read(const QString& relative) const
    {
        QFile in(path(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
    // One scan as the engine records it: its folder appears while it runs.
    void recordScan(shell::ScanRecordings& recordings, const QString& folder)
    {
        recordings.scanStarted();
        // An empty name plays a scan for which nothing was recorded.
        if (!folder.isEmpty()) {
            ASSERT_TRUE(write(QStringLiteral("logs/") + folder + QStringLiteral("/info.txt"),
                "info of " + folder.toUtf8()));
            // 70000 bytes is more than 64 KiB (65536), so a copy that stopped after one block of
            // that size would be noticed.
            ASSERT_TRUE(write(QStringLiteral("logs/") + folder + QStringLiteral("/images/0001.png"),
                QByteArray(70000, '\x7f')));
        }
        recordings.scanEnded();
    }

    testsupport::TempDir dir{"qp-recordings"};
};

TEST_F(ScanRecordingsTest, TheLastScansRecordingIsSavedWholeIntoTheChosenFolder)
{
    shell::ScanRecordings recordings(path(QStringLiteral("logs")));
    recordScan(recordings, QStringLiteral("record_2026-12-29T10:00:00"));
    recordScan(recordings, QStringLiteral("record_2026-12-29T10:05:00"));
    // The older file must be overwritten, not keep its place or stop the copy.
    ASSERT_TRUE(write(QStringLiteral("chosen/info.txt"), "an older file of the same name"));

    ASSERT_TRUE(recordings.saveLast(path(QStringLiteral("chosen"))));
    EXPECT_EQ(read(QStringLiteral("chosen/info.txt")), QByteArray("info of record_2026-12-29T10:05:00"));
    EXPECT_EQ(read(QStringLiteral("chosen/images/0001.png")), QByteArray(70000, '\x7f'));
}

// Without a recording of its own (recording was off, or an opened image
// became the scan) nothing is saved: an earlier scan's recording is not it.
TEST_F(ScanRecordingsTest, AScanWithoutARecordingOfItsOwnSavesNothing)
{
    shell::ScanRecordings recordings(path(QStringLiteral("logs")));
    EXPECT_FALSE(recordings.saveLast(path(QStringLiteral("none-yet"))));
    recordScan(recordings, QStringLiteral("record_2026-12-29T10:00:00"));
    // This scan is now the last one and has no folder, so the recording before it no longer
    // counts.
    recordScan(recordings, QString());
    EXPECT_TRUE(recordings.last().isEmpty());
    EXPECT_FALSE(recordings.saveLast(path(QStringLiteral("chosen"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("chosen/info.txt"))));

    recordScan(recordings, QStringLiteral("record_2026-12-29T10:10:00"));
    // After this the recording just made is no longer offered, though its files were never removed
    // here.
    recordings.forget();
    EXPECT_FALSE(recordings.saveLast(path(QStringLiteral("chosen"))));
}

TEST_F(ScanRecordingsTest, ACopyThatCannotBeWrittenIsAFailure)
{
    shell::ScanRecordings recordings(path(QStringLiteral("logs")));
    recordScan(recordings, QStringLiteral("record_2026-12-29T10:00:00"));
    // A file stands where the recording's subfolder must go.
    ASSERT_TRUE(write(QStringLiteral("chosen/images"), "in the way"));
    // The top-level file could still be copied, but a recording saved in part must count as not
    // saved.
    EXPECT_FALSE(recordings.saveLast(path(QStringLiteral("chosen"))));
    // The chosen folder is itself a file.
    ASSERT_TRUE(write(QStringLiteral("a-file"), "x"));
    EXPECT_FALSE(recordings.saveLast(path(QStringLiteral("a-file"))));
}

} // namespace
