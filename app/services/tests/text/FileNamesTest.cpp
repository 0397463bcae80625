/*
 * Checks how scan file names are cleaned, counted up and built from the settings, and how a folder
 * tree is deleted. The name functions work on text and change their arguments in place, so the
 * tables are copied row by row before each call. The tests that read settings share a fixture with
 * temporary settings folders, while the deletion tests build real trees and look at what is left
 * on disk.
 */
#include "services/text/FileNames.h"

#include "testsupport/Application.h"

#include "logbook/PathsPool.h"
#include "settings/TemporarySettingsFolders.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

QString q(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// Creates an empty file, or empties an existing one. ASSERT_TRUE needs a void function and leaves
// only this helper on failure, so the calling test goes on.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(FileNames, SafeFileNameNeverLeavesItsFolder)
{
    struct Case {
        QString name;
        QString expected;
    };
    // Slashes, backslashes and control characters each become one underscore, so the length stays
    // the same. A name made only of dots has them all replaced, but dots beside other characters
    // stay: "../etc" becomes ".._etc", which no longer climbs. The null character is added as a
    // QChar because a plain literal would end there.
    const Case cases[] = {
        {"SCAN0000", "SCAN0000"},
        {"000MOUSE", "000MOUSE"},
        {"", ""},
        {".", "_"},
        {"..", "__"},
        {"...", "___"},
        {"../etc", ".._etc"},
        {"..\\..\\x", ".._.._x"},
        {"/etc/passwd", "_etc_passwd"},
        {"a/../../b", "a_.._.._b"},
        {QString("scan") + QChar(0) + "/x", "scan__x"},
        {"tab\there\n", "tab_here_"},
        {".hidden", ".hidden"},
        {"Scan \u00e4\u00f6\u00fc 1", "Scan \u00e4\u00f6\u00fc 1"},
    };
    // The folder need not exist, as cleanPath() works on the text alone.
    const QDir base(QStringLiteral("/srv/scans"));
    for (const Case& c : cases) {
        const QString safe = Utilities::safeFileName(c.name);
        EXPECT_EQ(safe, c.expected) << c.name.toStdString();
        // An empty name stays empty and would name the folder itself, not an entry in it.
        if (safe.isEmpty())
            continue;
        // Whatever came in, the result is one entry directly inside the folder.
        const QString joined = QDir::cleanPath(base.filePath(safe));
        // cleanPath() has resolved any ".." by now, so a name that climbed out would show another
        // parent.
        EXPECT_EQ(QFileInfo(joined).path(), base.path()) << c.name.toStdString();
        EXPECT_FALSE(safe.contains(QChar(0)));
    }
}

TEST(FileNames, IncrementNumberInName)
{
    struct Case {
        QString name;
        QString expected;
        bool advanced;
    };
    // The number keeps its width, and false means it did not advance. SCAN9999 still changes,
    // wrapping to SCAN0000, while a name without digits is left as it was. The Arabic-Indic digits
    // are read as 09 and written back as ASCII 10.
    const Case cases[] = {
        {"SCAN0000", "SCAN0001", true}, {"SCAN0099", "SCAN0100", true}, {"SCAN9999", "SCAN0000", false},
        {"000MOUSE", "001MOUSE", true}, {"999MOUSE", "000MOUSE", false}, {"NODIGITS", "NODIGITS", false},
        {"", "", false}, {"7", "8", true},
        {"IMG12345678901234567890", "IMG12345678901234567891", true}, // wider than any integer
        {QString::fromUtf8("SCAN\xD9\xA0\xD9\xA9"), "SCAN10", true}, // Arabic-Indic 0 and 9
    };
    for (const Case& c : cases) {
        QString name = c.name;
        EXPECT_EQ(Utilities::incrementNumberInName(name), c.advanced) << c.name.toStdString();
        EXPECT_EQ(name, c.expected) << c.name.toStdString();
    }
}

// GoogleTest builds a new fixture object for each test, so each one gets its own temporary
// settings folders.
class ScanNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.isValid());
        testsupport::coreApplication();
    }

    platform::settings::TemporarySettingsFolders m_folders;
};

TEST_F(ScanNames, NextScanFileNameAdvancesThePairAndReportsExhaustion)
{
    struct Case {
        QString prefix, folder;
        bool increment;
        QString expectedPrefix, expectedFolder;
        bool result;
    };
    // The folder advances only when the prefix wraps: SCAN9999 in 000MOUSE gives SCAN0000 in
    // 001MOUSE. If both wrap, the pair starts again at zero and the result is false. An empty
    // prefix discards the given folder too, so 005MOUSE becomes 000MOUSE; with increment set, the
    // pair is loaded first and then advanced to SCAN0001.
    const Case cases[] = {
        {"SCAN0000", "000MOUSE", false, "SCAN0000", "000MOUSE", true},
        {"SCAN0041", "000MOUSE", true, "SCAN0042", "000MOUSE", true},
        {"SCAN9999", "000MOUSE", true, "SCAN0000", "001MOUSE", true},
        {"SCAN9999", "999MOUSE", true, "SCAN0000", "000MOUSE", false},
        {"", "005MOUSE", false, "SCAN0000", "000MOUSE", true}, // empty: both from the settings
        {"", "", true, "SCAN0001", "000MOUSE", true},
    };
    for (const Case& c : cases) {
        QString prefix = c.prefix;
        QString folder = c.folder;
        EXPECT_EQ(Utilities::nextScanFileName(prefix, folder, c.increment), c.result)
            << c.prefix.toStdString();
        EXPECT_EQ(prefix, c.expectedPrefix);
        EXPECT_EQ(folder, c.expectedFolder);
    }
}

TEST_F(ScanNames, NamesFromTheSettingsStayInsideTheTemporaryFolder)
{
    const QString temp = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    EXPECT_EQ(
        Utilities::defaultScanFilePath(), QDir(temp).absolutePath() + "/FilePreview_/000MOUSE/SCAN0000");

    pb_utilities::ConfigUi settings;
    // Values from the settings are cleaned like any other name: the three "../" turn into ".._"
    // and the folder ".." into "__", so the path keeps its depth below FilePreview_.
    settings.set(configUi::filenamePrefix, QStringLiteral("../../../escape"));
    settings.set(configUi::scansDirectory, QStringLiteral(".."));
    const QString path = Utilities::defaultScanFilePath();
    EXPECT_EQ(path, QDir(temp).absolutePath() + "/FilePreview_/__/.._.._.._escape");

    QString prefix;
    QString folder;
    // The empty pair is filled from the same settings, and the names come back already cleaned.
    EXPECT_TRUE(Utilities::nextScanFileName(prefix, folder, false));
    EXPECT_EQ(prefix, ".._.._.._escape");
    EXPECT_EQ(folder, "__");
}

TEST(FileNames, DeleteRecursiveCountsWhatItVisitedAndStaysInsideTheTree)
{
    testsupport::TempDir dir;
    const QString root = q(dir / "tree");
    ASSERT_TRUE(QDir().mkpath(root + "/a/b"));
    touch(root + "/one.txt");
    touch(root + "/a/two.txt");
    touch(root + "/a/b/three.txt");

    // A link out of the tree: removed as a link, its target untouched.
    const QString outside = q(dir / "outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    touch(outside + "/keep.txt");
    // The first argument is the target, the second the link. Following it would delete keep.txt
    // and raise the count.
    ASSERT_TRUE(QFile::link(outside, root + "/a/link"));

    // root, one.txt, a, two.txt, link, b, three.txt
    EXPECT_EQ(Utilities::deleteRecursive(root), 7);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));

    const QString empty = q(dir / "empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    // The folder itself counts, so an empty one gives 1 and 0 is left for a refusal.
    EXPECT_EQ(Utilities::deleteRecursive(empty), 1);
    EXPECT_FALSE(QFileInfo::exists(empty));
}

TEST(FileNames, DeleteRecursiveRefusesWhatIsNotAFolder)
{
    testsupport::TempDir dir;
    const QString file = q(dir / "file.txt");
    touch(file);
    const QString missing = q(dir / "missing");

    // The refusal is reported on standard output as well as by the count, so both calls must lie
    // between starting and ending the capture.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Utilities::deleteRecursive(file), 0);
    EXPECT_EQ(Utilities::deleteRecursive(missing), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_NE(out.find("Utilities::deleteRecursive() Cannot delete a path:  \nThe path '" + file.toStdString()
                  + "' doesn't exist!\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("The path '" + missing.toStdString() + "' doesn't exist!"), std::string::npos);
}
