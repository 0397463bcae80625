// The package tools' tests and readers on packages made at test time.

#include "veneer/packages/ModuleTools.h"

#include "ModulePackage.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using packagetest::description;
using packagetest::validElements;
using packagetest::writeInstalledModule;
using packagetest::writeModulePackage;

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

QString userExtensions()
{
    return paths().extensionsDir(pb_utilities::Paths::EScope_User);
}

QString globalExtensions()
{
    return paths().extensionsDir(pb_utilities::Paths::EScope_Global);
}

// Lookups of installed modules search the user's and the global extensions folder, which outlive a
// single test. Both are therefore emptied before and after each test, so that a module left by one
// cannot change the version checks of the next. The packages themselves lie in m_dir, which is
// made anew for each test.
class ModuleToolsChecks : public ::testing::Test {
protected:
    void SetUp() override { clearExtensions(); }
    void TearDown() override { clearExtensions(); }
    // Static and separate from SetUp() so that a table-driven test can also call it between its
    // rows. A folder that does not exist is no problem for removeRecursively().
    static void clearExtensions()
    {
        QDir(userExtensions()).removeRecursively();
        QDir(globalExtensions()).removeRecursively();
    }
    QString file(const QString& name) const
    {
        return QString::fromStdString((m_dir / name.toStdString()).string());
    }

    testsupport::TempDir m_dir{"qp-packages"};
};

TEST(ModuleToolsApiVersion, TheFirstNumberMustMatchAndTheSecondMustNotExceedTheProgramsAsATextStreamReadsThem)
{
    // The stream stops at the dot, so the second read finds no digit and gives 0: "4.9" is read as
    // 4 and 0, just as the program's own "4.2" is, and passes. After a space the second number is
    // really read: "4 1" gives 4 and 1, and 1 exceeds 0, so it is refused. Text without a leading
    // number, such as "v4.2", reads as 0 and fails on the first number.
    const struct {
        const char* version;
        bool compatible;
    } cases[] = {
        {"4", true}, {"4.0", true}, {"4.2", true}, {"4.9", true}, {"   4.1", true}, {"4 0", true},
        {"0x4", true}, // a text stream reads hexadecimal after "0x"
        {"3.9", false}, {"5.0", false}, {"", false}, {"v4.2", false}, {"4 1", false}, {"4 3", false},
        {"04", true}, {"010", false}, // octal: 010 is 8
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleTools::checkApiVersion(QLatin1String(c.version)), c.compatible)
            << '"' << c.version << '"';
    EXPECT_EQ(ModuleTools::getAPIVersion(), QStringLiteral("4.2"));
}

TEST(ModuleToolsPlatform, OnlyTheExactPlatformWordPasses)
{
    // Both functions have to agree on each word. The comparison neither ignores case nor trims, so
    // "Mac" and " mac" fail.
    for (const auto& [platform, passes] : {std::pair{"mac", true}, std::pair{"Mac", false},
             std::pair{"", false}, std::pair{"linux", false}, std::pair{" mac", false}}) {
        EXPECT_EQ(ModuleTools::checkPlatform(QLatin1String(platform)), passes) << platform;
        EXPECT_EQ(ModuleTools::isCorrectPlatform(QLatin1String(platform)), passes) << platform;
    }
    EXPECT_EQ(ModuleTools::getPlatform(), QStringLiteral("mac"));
}

TEST(ModuleToolsVersionOrder, NumbersAreComparedFromTheLeftAndTheFirstDifferenceDecides)
{
    const struct {
        const char* candidate;
        const char* reference;
        bool newer;
    } cases[] = {
        {"1.0.5.0", "2.0.0.0", false},
        {"2.0.0.0", "1.0.5.0", true},
        {"1.2", "1.1.9", true},
        {"1.1.9", "1.2", false},
        {"2.0", "2.0.0.0", false},
        {"2.0.0.0", "2.0", false},
        {"1.2.0.5", "1.2.0.5", false},
        {"10.0", "9.9", true},
        {"9.9", "10.0", false},
        {"1.2.0.6", "1.2.0.5", true},
        {"", "0.0.0.1", false},
        {"0.0.0.1", "", true},
        {"1.x", "1.0.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleTools::compareModuleVersion(QLatin1String(c.candidate), QLatin1String(c.reference)),
            c.newer)
            << c.candidate << " against " << c.reference;
}

TEST_F(ModuleToolsChecks, ChecksGiveTheirCodesOnGeneratedPackages)
{
    const std::string ok
        = "<os>mac</os><api_version>4.2</api_version><version>1.2.0</version><build>5</build>";
    // The codes in these rows: 0 passes, 1 is a wrong or missing platform or no description, 2 an
    // interface version that does not fit, 3 an installed module that is the same or newer. The
    // interface test is skipped for the category "ocr" in lower case, so 9.0 passes there and
    // gives 2 for "share". A version attribute on an api element wins over the api_version
    // element.
    const struct {
        const char* name;
        std::string elements; // empty: a package without a description
        bool checkVersion;
        std::string installedVersion; // empty: not installed
        int code;
    } cases[] = {
        {"passes", "<id>m</id>" + ok, false, "", 0},
        {"platform in capitals", "<id>m</id><os>Mac</os><api_version>4.2</api_version>", false, "", 1},
        {"no platform", "<id>m</id><api_version>4.2</api_version>", false, "", 1},
        {"no description", "", false, "", 1},
        {"ocr skips the interface test",
            "<id>m</id><os>mac</os><api_version>9.0</api_version><application><category>ocr</category></"
            "application>",
            false, "", 0},
        {"share does not",
            "<id>m</id><os>mac</os><api_version>9.0</api_version><application><category>share</category></"
            "application>",
            false, "", 2},
        {"OCR in capitals is no OCR module",
            "<id>m</id><os>mac</os><api_version>9.0</api_version><application><category>OCR</category></"
            "application>",
            false, "", 2},
        {"api 4.9", "<id>m</id><os>mac</os><api_version>4.9</api_version>", false, "", 0},
        {"api 5.0", "<id>m</id><os>mac</os><api_version>5.0</api_version>", false, "", 2},
        {"no api", "<id>m</id><os>mac</os>", false, "", 2},
        {"api attribute first", "<id>m</id><os>mac</os><api version=\"4.0\"/><api_version>9.0</api_version>",
            false, "", 0},
        {"same version installed", "<id>m</id>" + ok, true, "<version>1.2.0</version><build>5</build>", 3},
        {"older installed", "<id>m</id>" + ok, true, "<version>1.1.9</version><build>9</build>", 0},
        {"newer installed",
            "<id>m</id><os>mac</os><api_version>4.2</api_version><version>1.0.5</version><build>0</build>",
            true, "<version>2.0.0</version><build>0</build>", 3},
        {"newer installed, no version check",
            "<id>m</id><os>mac</os><api_version>4.2</api_version><version>1.0.5</version><build>0</build>",
            false, "<version>2.0.0</version><build>0</build>", 0},
        {"nothing installed", "<id>m</id>" + ok, true, "", 0},
    };
    for (const auto& c : cases) {
        // SetUp() runs once for the whole table, so without this a module installed for one row
        // would still be found by the next.
        clearExtensions();
        const QString package = file(QStringLiteral("m.xpak"));
        QFile::remove(package);
        // Written by hand because writeModulePackage() always adds a description, even around
        // empty elements.
        if (c.elements.empty())
            writeZipFixture(package.toStdString(), {{"m/", ""}, {"m/libm.so", "ELF"}});
        else
            writeModulePackage(package, "m", c.elements);
        if (!c.installedVersion.empty())
            writeInstalledModule(userExtensions() + QStringLiteral("/m"), "<id>m</id>" + c.installedVersion);
        EXPECT_EQ(ModuleTools::doSomeChecks(package, c.checkVersion), c.code) << c.name;
    }
}

TEST_F(ModuleToolsChecks, ReadersFindTheDescriptionInAnyCaseAndFallBackToTheFileName)
{
    const QString notes = file(QStringLiteral("notes.xpak"));
    // The archive folder "Notes" differs from the id on purpose, so that the first check can
    // succeed only through the description, whose file name is in mixed case.
    writeZipFixture(notes.toStdString(),
        {{"Notes/", ""},
            {"Notes/Description.XML",
                description("<id>com.example.notes</id><os>mac</os><version>1.2</version><build>7</build>"
                            "<api_version>4.1</api_version><destination>global</destination>"
                            "<application><category>ocr-engine</category><dll>notes</dll></application>")}});
    EXPECT_EQ(ModuleTools::moduleID(notes), QStringLiteral("com.example.notes"));
    // The build number is appended to the version with a dot: "1.2" and "7" give "1.2.7".
    EXPECT_EQ(ModuleTools::moduleVersionFromXpak(notes), QStringLiteral("1.2.7"));
    EXPECT_EQ(ModuleTools::modulePlatformFromXpak(notes), QStringLiteral("mac"));
    EXPECT_EQ(ModuleTools::moduleApiVersionFromXpak(notes), QStringLiteral("4.1"));
    EXPECT_EQ(ModuleTools::moduleDLLName(notes), QStringLiteral("notes"));
    // The category here is "ocr-engine", so moduleOcr() asks for less than equality with "ocr".
    EXPECT_TRUE(ModuleTools::moduleOcr(notes));
    EXPECT_TRUE(ModuleTools::moduleFolderGlobal(notes));

    const QString bare = file(QStringLiteral("Notes.old.xpak"));
    writeZipFixture(bare.toStdString(), {{"Notes/", ""}, {"Notes/libnotes.so", "ELF"}});
    // Without a description the id and the library name come from the file name, cut at its first
    // dot, so "Notes.old.xpak" gives "Notes". Values that have no such substitute stay empty.
    EXPECT_EQ(ModuleTools::moduleID(bare), QStringLiteral("Notes"));
    EXPECT_EQ(ModuleTools::moduleDLLName(bare), QStringLiteral("Notes"));
    EXPECT_TRUE(ModuleTools::moduleVersionFromXpak(bare).isEmpty());
    EXPECT_TRUE(ModuleTools::moduleApiVersionFromXpak(bare).isEmpty());
    EXPECT_FALSE(ModuleTools::moduleOcr(bare));
    // The same code 1 that doSomeChecks() gives for a package without a description.
    EXPECT_EQ(ModuleTools::installModule(bare, false, false), 1);

    // Not a zip archive at all: the same fallbacks, and nothing breaks.
    const QString broken = file(QStringLiteral("Broken.xpak"));
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Begins with the signature of a zip entry, so that looking at the first four bytes is not
    // enough to turn the file down. The space after \x04 also ends the hexadecimal escape.
    out.write("PK\x03\x04 this is not a zip archive");
    out.close();
    EXPECT_EQ(ModuleTools::moduleID(broken), QStringLiteral("Broken"));
    EXPECT_EQ(ModuleTools::doSomeChecks(broken, true), 1);
}

TEST_F(ModuleToolsChecks, DescriptionFileReadersFollowTheirElementRules)
{
    const QString path = file(QStringLiteral("description.xml"));
    // Rewrites the one description file that the readers below share. The QFile is closed when the
    // lambda ends, so the content is on disk before a reader opens it.
    const auto write = [&](const std::string& content) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::fromStdString(content));
    };

    write(description("<version>1.2</version>"));
    QString version = QStringLiteral("untouched");
    EXPECT_TRUE(ModuleTools::getModuleVersionFromXml(path, version));
    // With no build element the dot is still appended, followed by nothing, and the reader still
    // reports success.
    EXPECT_EQ(version, QStringLiteral("1.2."));

    write(description("<destination>Global</destination>"));
    // Starts as true so that the change to false shows. "Global" with a capital is read
    // successfully but does not mean the global folder; "global" in the package test above does.
    bool global = true;
    EXPECT_TRUE(ModuleTools::getGlobalFolderFromXml(path, global));
    EXPECT_FALSE(global);

    // Repeated elements are treated differently: the first id counts, but the last dll does, even
    // across several application elements, hence "first" and "c".
    write(description("<id>first</id><id>second</id><application><dll>a</dll></application>"
                      "<application><dll>b</dll><dll>c</dll></application>"));
    QString id;
    QString dll;
    EXPECT_TRUE(ModuleTools::getModuleIdFromXml(path, id));
    EXPECT_EQ(id, QStringLiteral("first"));
    EXPECT_TRUE(ModuleTools::getDLLNameFromXml(path, dll));
    EXPECT_EQ(dll, QStringLiteral("c"));

    // Another root, or no XML at all: nothing is read, nothing changes.
    for (const std::string& content :
        {std::string("<skin><id>x</id></skin>"), std::string("<extension><id>")}) {
        // The second content breaks off inside an open id element. A reader that stored values
        // while parsing could already have overwritten the caller's string by then.
        write(content);
        id = QStringLiteral("kept");
        EXPECT_FALSE(ModuleTools::getModuleIdFromXml(path, id));
        EXPECT_EQ(id, QStringLiteral("kept"));
        EXPECT_FALSE(ModuleTools::getModuleVersionFromXml(path, version));
    }
    EXPECT_FALSE(ModuleTools::getModuleIdFromXml(file(QStringLiteral("missing.xml")), id));
}

TEST_F(ModuleToolsChecks, ADescriptionNestedTooDeepIsDamagedAndLeavesNoScratchFolder)
{
    // Deep enough to have run the stack out in the document reader, which
    // reads the description before the signature is checked.
    std::string nested;
    // None of these tags is closed. Without them, the elements used below would pass
    // doSomeChecks() with 0.
    for (int i = 0; i < 30000; ++i)
        nested += "<a>";
    const QString package = file(QStringLiteral("m.xpak"));
    writeModulePackage(package, "m", "<id>m</id><os>mac</os><api_version>4.2</api_version>" + nested);
    // Damage is reported with the same code as a missing description, so callers see no separate
    // result for it.
    EXPECT_EQ(ModuleTools::doSomeChecks(package, true), 1);
    EXPECT_EQ(ModuleTools::moduleID(package), QStringLiteral("m")) << "the file name's fallback";
    EXPECT_TRUE(ModuleTools::moduleVersionFromXpak(package).isEmpty());

    const QString path = file(QStringLiteral("description.xml"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(description("<id>m</id>" + nested)));
    out.close();
    QString id = QStringLiteral("kept");
    EXPECT_FALSE(ModuleTools::getModuleIdFromXml(path, id));
    EXPECT_EQ(id, QStringLiteral("kept"));
    bool global = true;
    EXPECT_FALSE(ModuleTools::getGlobalFolderFromXml(path, global));
    // Reading a package may leave no folder named package-* in the temporary folder, even when its
    // description could not be parsed.
    EXPECT_TRUE(QDir(paths().tempDir()).entryList({QStringLiteral("package-*")}, QDir::Dirs).isEmpty());
}

TEST_F(ModuleToolsChecks, InstalledModulesAreFoundByTheirWholeIdNotByAPartOfAPath)
{
    // "Notes" is a part of "NotesPro", so a search by substring would wrongly report 9.0.0 for it.
    writeInstalledModule(userExtensions() + QStringLiteral("/NotesPro"),
        "<id>NotesPro</id><version>9.0</version><build>0</build>");
    EXPECT_TRUE(ModuleTools::moduleVersion(QStringLiteral("Notes")).isEmpty());
    EXPECT_EQ(ModuleTools::moduleVersion(QStringLiteral("NotesPro")), QStringLiteral("9.0.0"));

    // Found by the id of its description too, in either folder; the user's
    // copy decides.
    writeInstalledModule(globalExtensions() + QStringLiteral("/folder-of-notes"),
        "<id>Notes</id><version>1.0</version><build>3</build>");
    // The folder is called folder-of-notes, so this match can come only from the id in its
    // description.
    EXPECT_EQ(ModuleTools::moduleVersion(QStringLiteral("Notes")), QStringLiteral("1.0.3"));
    writeInstalledModule(
        userExtensions() + QStringLiteral("/Notes"), "<id>Notes</id><version>1.5</version><build>0</build>");
    // The global copy with 1.0.3 is still there; the answer changes because the user's folder now
    // has one too.
    EXPECT_EQ(ModuleTools::moduleVersion(QStringLiteral("Notes")), QStringLiteral("1.5.0"));

    // An id alone is enough for the path and existence lookups; neither needs a version.
    writeInstalledModule(globalExtensions() + QStringLiteral("/Global"), "<id>Global</id>");
    EXPECT_EQ(
        ModuleTools::modulePath(QStringLiteral("Global")), globalExtensions() + QStringLiteral("/Global"));
    EXPECT_EQ(ModuleTools::modulePath(QStringLiteral("Notes")), userExtensions() + QStringLiteral("/Notes"));
    EXPECT_TRUE(ModuleTools::modulePath(QStringLiteral("Nowhere")).isEmpty());
    EXPECT_TRUE(ModuleTools::moduleExistsGlobal(QStringLiteral("Global")));
    EXPECT_FALSE(ModuleTools::moduleExistsLocal(QStringLiteral("Global")));
}

TEST_F(ModuleToolsChecks, RemoveFolderLeavesAFolderThatHoldsAHiddenEntry)
{
    const QString folder = file(QStringLiteral("module"));
    writeInstalledModule(folder + QStringLiteral("/sub"), "<id>x</id>");
    QFile hidden(folder + QStringLiteral("/.hash"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    // The link points at the sibling folder "sub", so the removal meets a link to a directory as
    // well as a real one.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/sub"), folder + QStringLiteral("/link")));

    // Removal is not all or nothing: it returns false because the hidden entry keeps the folder
    // alive, yet the subfolder and the link are already gone. A caller cannot take false to mean
    // that nothing was touched.
    EXPECT_FALSE(ModuleTools::removeFolder(folder));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral(".hash")});

    QFile::remove(folder + QStringLiteral("/.hash"));
    // With the hidden file out of the way the same call succeeds on the partly emptied folder and
    // removes the folder itself.
    EXPECT_TRUE(ModuleTools::removeFolder(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(ModuleTools::removeSpaces(QStringLiteral("My Module 2")), QStringLiteral("My_Module_2"));
}

} // namespace
