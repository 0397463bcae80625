/*
 * Drives ZipExtractor against archives built on the spot and compares its return values, the tree
 * left on disk and the messages it logged. The fixture supplies a temporary folder, a recorder on
 * the extractor's logger and a sample package. The cases run from listing and plain extraction to
 * archives that must be refused. Two kinds of failure are kept apart: a refused archive leaves
 * nothing because nothing was written, while a failure in the middle of writing has to be undone.
 */
#include "veneer/ZipExtractor.h"

#include "ZipFixture.h"
#include "testsupport/RecordingAppender.h"
#include "testsupport/TempDir.h"
#include "veneer/Logger.h"

#include <gtest/gtest.h>

#include <unzip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

using pb_utilities::IO::ZipExtractor;
namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file is there.
std::string contentOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file and folder below `root`, relative to it, sorted.
QStringList treeOf(const fs::path& root)
{
    QStringList names;
    // Hidden and system entries are included so that stray output of an unusual kind shows up too.
    // Links are listed but not followed. A root that does not exist gives an empty list, the same
    // as an empty folder.
    QDirIterator it(q(root), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(q(root)).relativeFilePath(it.next());
    // Directory order is up to the file system; sorting makes the lists comparable.
    names.sort();
    return names;
}

// The level must match exactly, while the text may be any part of the message.
bool hasMessage(const testsupport::RecordingAppender& r, const std::string& text, log4cplus::LogLevel level)
{
    for (const auto& e : r.events)
        if (e.level == level && e.message.find(text) != std::string::npos)
            return true;
    return false;
}

class ZipExtractorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_logger = Logging::Secret::getLogger("Ui.Utilities");
        m_recorder = testsupport::RecordingAppender::attachTo(m_logger);
    }
    // The named logger outlives the test, so a recorder left attached would go on receiving the
    // messages of later tests.
    void TearDown() override { m_logger.removeAllAppenders(); }

    std::string zipPath(const std::string& name) const { return (m_dir / name).string(); }

    // The folder module/ has an entry of its own while x/ and x/y/ have none, so the extractor
    // must create those parents itself. Entries without a mode take 0644 from ZipFixtureEntry.
    const std::vector<ZipFixtureEntry> m_package = {
        {"module/", "", 0755},
        {"module/description.xml", "<module id=\"ext\"/>"},
        {"module/libext.so", std::string(20000, 'e'), 0755},
        {"x/y/z.txt", "deep"},
        {"readme.txt", "read me"},
    };

    testsupport::TempDir m_dir;
    log4cplus::Logger m_logger;
    testsupport::RecordingAppender* m_recorder = nullptr;
};

} // namespace

TEST_F(ZipExtractorTest, PathThatIsNoArchiveFailsEveryOperation)
{
    const fs::path notZip = m_dir / "plain.txt";
    std::ofstream(notZip) << "not a zip";
    ZipExtractor extractor(q(notZip));
    EXPECT_FALSE(extractor.isOkay());
    EXPECT_TRUE(extractor.files().isEmpty());
    EXPECT_EQ(extractor.uncompressedFileSize("a"), -1);
    EXPECT_FALSE(extractor.extractFile("a", q(m_dir / "out")));
    EXPECT_FALSE(extractor.extractAll(q(m_dir / "out")));
    // The exact count covers the constructor and all five calls, so a lost message fails the test
    // as much as a repeated one.
    EXPECT_EQ(m_recorder->events.size(), 4u);
    EXPECT_TRUE(hasMessage(*m_recorder, "The zip archive is invalid", log4cplus::ERROR_LOG_LEVEL));
}

TEST_F(ZipExtractorTest, ArchiveWithoutEntriesListsNothingAndExtractsTrivially)
{
    writeZipFixture(zipPath("empty.zip"), {});
    ZipExtractor extractor(q(zipPath("empty.zip")));
    ASSERT_TRUE(extractor.isOkay());
    EXPECT_TRUE(extractor.files().isEmpty());
    // Having nothing to extract counts as success, unlike the invalid archive in the test above.
    EXPECT_TRUE(extractor.extractAll(q(m_dir / "out")));
}

TEST_F(ZipExtractorTest, PackageIsListedInOrderAndExtractedWithItsFoldersAndModes)
{
    writeZipFixture(zipPath("package.xpak"), m_package);
    // The listing keeps the archive's own order and the trailing slash of folder entries.
    EXPECT_EQ(ZipExtractor(q(zipPath("package.xpak"))).files(),
        (QStringList{"module/", "module/description.xml", "module/libext.so", "x/y/z.txt", "readme.txt"}));

    const fs::path out = m_dir / "out";
    ZipExtractor extractor(q(zipPath("package.xpak")));
    ASSERT_TRUE(extractor.extractAll(q(out)));
    // treeOf sorts and drops the trailing slash, so this list differs from the one above; x and
    // x/y appear although the archive has no entries for them.
    EXPECT_EQ(treeOf(out),
        (QStringList{
            "module", "module/description.xml", "module/libext.so", "readme.txt", "x", "x/y", "x/y/z.txt"}));
    EXPECT_EQ(contentOf(out / "module/libext.so"), std::string(20000, 'e'));
    EXPECT_EQ(contentOf(out / "x/y/z.txt"), "deep");
    // Mode 0755 is compared bit for bit: everything for the owner, read and execute for group and
    // others.
    EXPECT_EQ(fs::status(out / "module/libext.so").permissions() & fs::perms::all,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    EXPECT_EQ(fs::status(out / "readme.txt").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(m_recorder->events.empty());
}

TEST_F(ZipExtractorTest, SingleEntriesAreFoundWithoutRegardToCase)
{
    writeZipFixture(zipPath("package.xpak"), m_package);
    const fs::path out = m_dir / "out";
    ZipExtractor extractor(q(zipPath("package.xpak")));
    EXPECT_EQ(extractor.uncompressedFileSize("MODULE/LIBEXT.SO"), 20000);
    // Asking for the size of an absent entry answers -1 without logging, whereas extractFile warns
    // about an absent name further down.
    EXPECT_EQ(extractor.uncompressedFileSize("missing"), -1);
    EXPECT_TRUE(m_recorder->events.empty());

    fs::create_directories(out / "module");
    // The old text has 28 characters and the new one 18. If the file were overwritten without
    // being cut first, ten old characters would remain at its end.
    std::ofstream(out / "module/description.xml") << "an older, longer description";
    // The request differs in case from the entry, and the tree checked below shows that the file
    // gets the archive's spelling, not the caller's.
    EXPECT_TRUE(extractor.extractFile("Module/Description.XML", q(out)));
    EXPECT_EQ(contentOf(out / "module/description.xml"), "<module id=\"ext\"/>");

    EXPECT_FALSE(extractor.extractFile("nope", q(out)));
    EXPECT_TRUE(
        hasMessage(*m_recorder, "File 'nope' not found in the zip archive", log4cplus::WARN_LOG_LEVEL));
    EXPECT_EQ(treeOf(out), (QStringList{"module", "module/description.xml"}));
}

TEST_F(ZipExtractorTest, DamagedEntryIsWrittenAndReportsTheCrcError)
{
    const std::string data(3000, 'd');
    // The entry is stored uncompressed because damageStoredData searches the file for the plain
    // bytes.
    writeZipFixture(zipPath("damaged.zip"), {{"broken.bin", data, 0644, true}});
    damageStoredData(zipPath("damaged.zip"), data);
    const fs::path out = m_dir / "out";
    ZipExtractor extractor(q(zipPath("damaged.zip")));
    // Nothing selects an entry first: a newly opened archive stands at its first one. The CRC can
    // be judged after all the data has been read, so at this level the full 3000 bytes stay on
    // disk; undoing is left to extractAll, as a later test shows.
    EXPECT_EQ(extractor.extractCurrentFile(q(out)), UNZ_CRCERROR);
    EXPECT_EQ(fs::file_size(out / "broken.bin"), data.size());
    EXPECT_TRUE(hasMessage(*m_recorder, "returned from unzCloseCurrentFile", log4cplus::ERROR_LOG_LEVEL));
}

TEST_F(ZipExtractorTest, PackagesWithUnsafeNamesAreRefusedWholeAndNothingIsWritten)
{
    // 304 characters, well past the 255 that the listing test below accepts.
    const std::string longName = std::string(300, 'n') + ".txt";
    // The names cover climbing at once, an absolute path, going down one folder and up two, a
    // backslash as separator, a drive letter and a trailing dot-dot. The name ok/.. would resolve
    // to the destination itself and is refused all the same.
    const std::string unsafeNames[]
        = {"../evil", "/abs", "a/../../evil", "..\\evil", "C:/evil", "ok/..", longName};
    for (const std::string& unsafe : unsafeNames) {
        SCOPED_TRACE(unsafe.substr(0, 40));
        const fs::path sandbox = m_dir / "sandbox";
        fs::remove_all(sandbox);
        fs::create_directories(sandbox);
        // The unsafe entry stands between two harmless ones. If names were checked one at a time
        // during writing, first.txt would already be on disk when the refusal came.
        writeZipFixture(zipPath("evil.xpak"), {{"first.txt", "1"}, {unsafe, "evil"}, {"last.txt", "3"}});

        ZipExtractor all(q(zipPath("evil.xpak")));
        EXPECT_FALSE(all.extractAll(q(sandbox / "out")));
        // The whole sandbox must be empty, so extractAll may not even create the folder out before
        // it has looked at every name.
        EXPECT_TRUE(treeOf(sandbox).isEmpty()) << treeOf(sandbox).join(", ").toStdString();

        // The unsafe entry asked for by name is refused as well.
        if (unsafe != longName) {
            ZipExtractor one(q(zipPath("evil.xpak")));
            EXPECT_FALSE(one.extractFile(QString::fromStdString(unsafe), q(sandbox / "out")));
            // Here the empty destination folder does remain: extractFile makes it before it
            // refuses the entry.
            EXPECT_EQ(treeOf(sandbox), QStringList{"out"});
        }
        // A single step up from sandbox/out lands in the sandbox, where treeOf would have seen it.
        // These two checks look one level higher and at the file system root.
        EXPECT_FALSE(fs::exists(m_dir / "evil"));
        EXPECT_FALSE(fs::exists("/abs"));
    }
    EXPECT_TRUE(hasMessage(*m_recorder, "nothing was extracted", log4cplus::ERROR_LOG_LEVEL));
}

// A small archive that expands a thousandfold, or past the total an archive
// may have: refused whole, nothing written, whether extracted whole or by
// its entry.
TEST_F(ZipExtractorTest, ArchivesThatExpandTooFarAreRefusedAndNothingIsWritten)
{
    // 20 MiB of zeros, 20971520 bytes, deflate to roughly a thousandth of that. The assertion
    // below makes sure that the archive really is small, since otherwise the ratio case would
    // prove nothing.
    const std::string bomb(20 << 20, '\0');
    writeZipFixture(zipPath("bomb.xpak"), {{"first.txt", "1"}, {"zeros.bin", bomb}});
    ASSERT_LT(fs::file_size(zipPath("bomb.xpak")), 100000U);
    writeZipFixture(zipPath("package.xpak"), m_package);
    ZipExtractor::Limits small;
    // The package's data adds up to 18 + 20000 + 4 + 7 = 20029 bytes, so the limit is passed by
    // the sum while no single entry exceeds it.
    small.totalBytes = 20000; // the package's library alone has that many bytes
    // Entries of exactly the size below which one entry's ratio is free:
    // each alone passes, together they expand a thousandfold.
    ZipExtractor::Limits freeEntries;
    // 64 KiB is 65536 bytes; the 200 entries together expand to 13107200.
    freeEntries.ratioFreeBytes = 64 << 10;
    std::vector<ZipFixtureEntry> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({"zeros" + std::to_string(i) + ".bin", std::string(64 << 10, '\0')});
    writeZipFixture(zipPath("many.xpak"), many);
    const struct {
        const char* what;
        std::string archive;
        ZipExtractor::Limits limits;
        // Null where the case is about the sum over several entries; the single-entry step is then
        // skipped.
        const char* entry;
    } cases[] = {
        {"a thousandfold", "bomb.xpak", ZipExtractor::Limits(), "zeros.bin"},
        {"past the total", "package.xpak", small, nullptr},
        {"a thousandfold in many entries", "many.xpak", freeEntries, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = m_dir / "out";
        fs::remove_all(out);
        ZipExtractor all(q(zipPath(c.archive)), c.limits);
        EXPECT_FALSE(all.extractAll(q(out)));
        EXPECT_TRUE(treeOf(m_dir / "out").isEmpty()) << treeOf(out).join(", ").toStdString();
        if (c.entry) {
            ZipExtractor one(q(zipPath(c.archive)), c.limits);
            EXPECT_FALSE(one.extractFile(QString::fromLatin1(c.entry), q(out)));
            // Looks for the file alone, because extractFile may leave an empty destination folder
            // behind.
            EXPECT_FALSE(fs::exists(out / c.entry));
        }
    }
    EXPECT_TRUE(hasMessage(*m_recorder, "nothing was extracted", log4cplus::ERROR_LOG_LEVEL));
    // Within the limits the package extracts as before.
    ZipExtractor package(q(zipPath("package.xpak")));
    EXPECT_TRUE(package.extractAll(q(m_dir / "out")));
    EXPECT_EQ(fs::file_size(m_dir / "out/module/libext.so"), 20000U);
}

TEST_F(ZipExtractorTest, UnsafeEntryExtractedOnItsOwnIsRefused)
{
    writeZipFixture(zipPath("evil.xpak"), {{"../evil", "evil"}});
    // The extra level keeps the target of ../evil, which would be nested/evil, inside the
    // temporary folder where it can be checked.
    const fs::path out = m_dir / "nested/out";
    ZipExtractor extractor(q(zipPath("evil.xpak")));
    // extractCurrentFile checks the name on its own, without relying on the pass that extractAll
    // makes over the whole archive.
    EXPECT_EQ(extractor.extractCurrentFile(q(out)), ZipExtractor::EResult_UnsafeEntry);
    EXPECT_FALSE(fs::exists(m_dir / "nested/evil"));
    EXPECT_TRUE(hasMessage(*m_recorder, "Refusing the entry '../evil'", log4cplus::ERROR_LOG_LEVEL));
}

TEST_F(ZipExtractorTest, OversizeNamesAreLeftOutOfTheListing)
{
    const std::string longName = std::string(256, 'n');
    // 255 characters are the longest name listed and 256 the first left out. The accepted long
    // name comes last, which shows that the skipped entry does not end the listing.
    writeZipFixture(zipPath("long.zip"), {{"short.txt", "s"}, {longName, "l"}, {std::string(255, 'k'), "k"}});
    EXPECT_EQ(
        ZipExtractor(q(zipPath("long.zip"))).files(), (QStringList{"short.txt", QString(255, QChar('k'))}));
}

TEST_F(ZipExtractorTest, LinkInsideTheDestinationDoesNotCarryAnEntryOut)
{
    const fs::path out = m_dir / "out";
    const fs::path outside = m_dir / "outside";
    fs::create_directories(out);
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, out / "link");
    writeZipFixture(zipPath("link.zip"), {{"link/pwned.txt", "pwned"}});

    ZipExtractor extractor(q(zipPath("link.zip")));
    // The entry name has no dot-dot and is not absolute, so its text gives no reason to refuse it.
    // The extractor has to notice that out/link on disk leads elsewhere.
    EXPECT_FALSE(extractor.extractAll(q(out)));
    EXPECT_TRUE(treeOf(outside).isEmpty());
}

TEST_F(ZipExtractorTest, LinkEntriesAreRefusedAndNothingIsMadeOfThem)
{
    // A link entry's data is its target: writing it would make a link or a
    // file holding the target's name.
    writeZipFixture(
        zipPath("link-entry.zip"), {{"readme.txt", "read me"}, {"link", "/etc/passwd", S_IFLNK | 0777}});
    const fs::path out = m_dir / "out";

    ZipExtractor all(q(zipPath("link-entry.zip")));
    EXPECT_FALSE(all.extractAll(q(out)));
    EXPECT_TRUE(treeOf(m_dir / "out").isEmpty());

    ZipExtractor one(q(zipPath("link-entry.zip")));
    EXPECT_FALSE(one.extractFile("link", q(out)));
    // symlink_status examines the link itself. Plain exists would follow it and miss a link whose
    // target is absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(out / "link")));
    EXPECT_TRUE(hasMessage(*m_recorder, "Refusing the entry 'link' of the zip archive: it is a symbolic link",
        log4cplus::ERROR_LOG_LEVEL));
}

TEST_F(ZipExtractorTest, AnEntryFailingWhileWrittenTakesBackWhatTheExtractionWrote)
{
    const std::string data(3000, 'd');
    // The damaged entry is the fourth of five, so files and folders have already been written when
    // the CRC error appears.
    writeZipFixture(zipPath("damaged.xpak"),
        {{"module/", "", 0755}, {"module/first.txt", "first"}, {"x/y/second.txt", "second"},
            {"x/broken.bin", data, 0644, true}, {"last.txt", "last"}});
    damageStoredData(zipPath("damaged.xpak"), data);

    // Into a new folder: nothing at all is left, the folder included.
    ZipExtractor fresh(q(zipPath("damaged.xpak")));
    EXPECT_FALSE(fresh.extractAll(q(m_dir / "new/out")));
    EXPECT_FALSE(fs::exists(m_dir / "new/out"));

    // Into a folder in use: what was there stays, nothing is added.
    const fs::path used = m_dir / "used";
    fs::create_directories(used / "x");
    std::ofstream(used / "x/mine.txt") << "mine";
    ZipExtractor again(q(zipPath("damaged.xpak")));
    EXPECT_FALSE(again.extractAll(q(used)));
    // The archive shares the folder x with the user. Taking back x/y and x/broken.bin must
    // therefore stop at x, which was there before the extraction.
    EXPECT_EQ(treeOf(used), (QStringList{"x", "x/mine.txt"}));
    EXPECT_EQ(contentOf(used / "x/mine.txt"), "mine");
    EXPECT_TRUE(hasMessage(*m_recorder, "nothing of it was kept", log4cplus::ERROR_LOG_LEVEL));
}

TEST_F(ZipExtractorTest, EveryListingStartsAtTheFirstEntry)
{
    writeZipFixture(zipPath("package.xpak"), m_package);
    ZipExtractor extractor(q(zipPath("package.xpak")));
    const QStringList names = extractor.files();
    EXPECT_EQ(names.size(), 5);
    EXPECT_EQ(extractor.files(), names);
    // x/y/z.txt is the fourth entry, so the search moves the archive's position away from the
    // start. files() has to go back to the first entry itself, or the next listing would be short.
    ASSERT_TRUE(extractor.extractFile("x/y/z.txt", q(m_dir / "out")));
    EXPECT_EQ(extractor.files(), names);
}
