/*
 * Checks on real temporary folders that what is created after shell::keepNewFilesPrivate belongs
 * to the owner alone, and that the two clean-up functions tell leftovers from their neighbours.
 * The clean-up tests compare the returned count as well as what remains on disk, so a miscount and
 * a wrong deletion show up separately.
 */
#include "shell/startup/PrivateFiles.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(PrivateFiles, NewFoldersAndFilesAreTheUsersAloneWhateverTheUmask)
{
    testsupport::TempDir dir;
    // The umask belongs to the whole process, so the old one is kept and put back before an
    // assertion can leave the test. Under 022 a new folder would get 0755 and a file 0644; the
    // 0700 and 0600 expected below match a mask of 077.
    const mode_t previous = ::umask(022);
    shell::keepNewFilesPrivate();
    const fs::path folder = dir / "made" / "deeper";
    const bool made = QDir().mkpath(QString::fromStdString(folder.string()));
    write(folder / "file.bin");
    ::umask(previous);
    ASSERT_TRUE(made);
    EXPECT_EQ(fs::status(dir / "made").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "file.bin").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(PrivateFiles, OnlyTheScanStoresFilesAreTakenAsLeftovers)
{
    testsupport::TempDir dir;
    for (const char* name : {"manager0.bin", "manager17.bin", ".manager3.bin", "manager.txt", "scan.bin"})
        write(dir / name);
    fs::create_directories(dir / "FilePreview_" / "000MOUSE");
    write(dir / "FilePreview_" / "000MOUSE" / "manager4.bin");

    EXPECT_EQ(shell::removeLeftoverScanFiles(QString::fromStdString(dir.path().string())), 2);
    // Hidden is needed for .manager3.bin to be listed at all.
    QStringList left = QDir(QString::fromStdString(dir.path().string()))
                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, QStringList({".manager3.bin", "FilePreview_", "manager.txt", "scan.bin"}));
    EXPECT_TRUE(fs::exists(dir / "FilePreview_" / "000MOUSE" / "manager4.bin")) << "only the folder itself";
    EXPECT_EQ(shell::removeLeftoverScanFiles(QString()), 0);
}

TEST(PrivateFiles, OnlyThePackageReadersFoldersAreTakenAsLeftovers)
{
    testsupport::TempDir dir;
    // "package-short" has five characters after the dash where the removed names have six.
    // package-x1y2z3, written below, has a fitting name but is a plain file, so it stays.
    for (const char* name : {"package-a1B2c3", "package-Zz9yY8", "package-short", "FilePreview_"})
        fs::create_directories(dir / name);
    write(dir / "package-a1B2c3" / "description.xml");
    write(dir / "package-x1y2z3");

    EXPECT_EQ(shell::removeLeftoverPackageFolders(QString::fromStdString(dir.path().string())), 2);
    const QStringList left
        = QDir(QString::fromStdString(dir.path().string()))
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, QStringList({"FilePreview_", "package-short", "package-x1y2z3"}));
    EXPECT_EQ(shell::removeLeftoverPackageFolders(QString()), 0);
}

} // namespace
