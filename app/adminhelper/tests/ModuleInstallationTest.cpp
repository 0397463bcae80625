// The package tools' installations, for the user and for all users, with
// the administrator helper run without elevation into a temporary all-users
// root; what they leave is read back as the program reads it.

#include "AllUsersRootFixture.h"
#include "packages/ModulePackage.h"

#include "elevation/PkexecCommands.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/packages/ModuleTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

using elevationtest::AllUsersRootFixture;
using packagetest::description;
using packagetest::validElements;
using packagetest::writeInstalledModule;
using packagetest::writeModulePackage;

// Asks the registry shared by the whole process, the same object that SetUp and TearDown
// initialise again.
QString userExtensions()
{
    return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->extensionsDir(
        pb_utilities::Paths::EScope_User);
}

// Runs ModuleTools against the temporary root, with the helper started directly in place of a
// password dialog. The user's extensions folder is emptied before and after each test, so that
// modules of one test do not show up in the next.
class ModuleInstallationTest : public AllUsersRootFixture {
protected:
    void SetUp() override
    {
        // Must come first: it sets the variables that the registry reads when it is initialised
        // again.
        AllUsersRootFixture::SetUp();
        // The registry of this process reads the temporary root too.
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
        QDir(userExtensions()).removeRecursively();
        ModuleTools::setElevatedCommands(
            std::make_shared<platform::elevation::DirectCommands>(QStringLiteral(QP_ADMIN_HELPER)));
    }
    void TearDown() override
    {
        ModuleTools::setElevatedCommands(nullptr);
        // The order matters: the user's folder is cleared, the base class then unsets the
        // variables, and only after that is the registry initialised again, so that it does not
        // keep the temporary root.
        QDir(userExtensions()).removeRecursively();
        AllUsersRootFixture::TearDown();
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
    }
    QString package(const QString& name) const { return user() + QLatin1Char('/') + name; }
    // Elements of a package meant for all users. Version 2.1 and build 4 together are read back as
    // "2.1.4", and only the category decides whether the machine settings are expected to change.
    static std::string globalElements(const std::string& id, const std::string& category = "share")
    {
        return "<id>" + id
            + "</id><os>mac</os><api_version>4.2</api_version><version>2.1</version><build>4</build>"
            + "<destination>global</destination><application><category>" + category + "</category><dll>" + id
            + "</dll></application>";
    }
};

TEST_F(
    ModuleInstallationTest, AGlobalPackageEndsInTheAllUsersFolderAndOnlyAnOcrModuleWritesTheMachineSettings)
{
    writeModulePackage(
        package(QStringLiteral("share.xpak")), "com.example.share", globalElements("com.example.share"));
    EXPECT_EQ(ModuleTools::installModule(package(QStringLiteral("share.xpak")), false, false), 0);
    // The complete listing is compared, so an extra file, a leftover hidden copy or another mode
    // fails as well. The library's content "ELF" appears as 454c46.
    EXPECT_EQ(listing(extensions()),
        QStringList({QStringLiteral("com.example.share 755 folder"),
            QStringLiteral("com.example.share/description.xml 644 file ")
                + QByteArray::fromStdString(description(globalElements("com.example.share"))).toHex(),
            QStringLiteral("com.example.share/libcom.example.share.so 644 file ")
                + QByteArray("ELF").toHex()}));
    // A global installation must not even create the user's folder.
    EXPECT_FALSE(QFileInfo::exists(userExtensions()));
    // A new ConfigGlobal is built for each look at the settings, after the helper process has
    // finished.
    EXPECT_TRUE(pb_utilities::ConfigGlobal().activeOcr().isEmpty());

    // The same elements with the category "ocr-engine": now the id and the version have to reach
    // the machine settings.
    writeModulePackage(package(QStringLiteral("ocr.xpak")), "com.example.ocr",
        globalElements("com.example.ocr", "ocr-engine"));
    EXPECT_EQ(ModuleTools::installModule(package(QStringLiteral("ocr.xpak")), false, false), 0);
    EXPECT_TRUE(QFileInfo::exists(extensions() + QStringLiteral("/com.example.ocr/description.xml")));
    const pb_utilities::ConfigGlobal global;
    EXPECT_EQ(global.activeOcr(), QStringLiteral("com.example.ocr"));
    EXPECT_EQ(global.activeOcrVersion(), QStringLiteral("2.1.4"));
}

TEST_F(ModuleInstallationTest, AnOcrModuleForTheUserGoesToTheUsersFolderAndLeavesTheMachineSettings)
{
    // Without a destination element the package goes to the user's folder. Its category is an OCR
    // one, so the empty machine setting below comes from the scope and not from the category.
    const std::string elements
        = "<id>local.ocr</id><os>mac</os><api_version>4.0</api_version><version>1</version>"
          "<application><category>ocr</category><dll>ocr</dll></application>";
    writeModulePackage(package(QStringLiteral("l.xpak")), "local.ocr", elements);
    EXPECT_EQ(ModuleTools::installModule(package(QStringLiteral("l.xpak")), false, false), 0);
    EXPECT_TRUE(QFileInfo::exists(userExtensions() + QStringLiteral("/local.ocr/liblocal.ocr.so")));
    // The all-users folder is not created at all.
    EXPECT_FALSE(QFileInfo::exists(extensions()));
    EXPECT_TRUE(pb_utilities::ConfigGlobal().activeOcr().isEmpty());
}

TEST_F(ModuleInstallationTest, ALocalInstallationReplacesOnlyTheFolderOfTheSameId)
{
    writeInstalledModule(userExtensions() + QStringLiteral("/m"), validElements("m", "0.9"));
    // A file the new package does not have: it shows whether the folder is replaced or merely
    // written over.
    writeFile(userExtensions() + QStringLiteral("/m/stale.txt"), "old");
    // Another module naming the same library stays.
    writeInstalledModule(userExtensions() + QStringLiteral("/other"), validElements("m"));
    writeModulePackage(package(QStringLiteral("m.xpak")), "m", validElements("m", "1.0"));

    EXPECT_EQ(ModuleTools::installModule(package(QStringLiteral("m.xpak")), false, false), 0);
    // Exactly the two files of the package remain. Had the new version been unpacked over the old
    // one, stale.txt would be a third.
    EXPECT_EQ(QDir(userExtensions() + QStringLiteral("/m")).entryList(QDir::Files | QDir::Hidden),
        QStringList({QStringLiteral("description.xml"), QStringLiteral("libm.so")}));
    // The version now comes from the new description, 1.0 with build 1, and no longer from the 0.9
    // installed before.
    EXPECT_EQ(ModuleTools::moduleVersion(QStringLiteral("m")), QStringLiteral("1.0.1"));
    EXPECT_TRUE(QFileInfo::exists(userExtensions() + QStringLiteral("/other/description.xml")));
    // No staging or old copy is left beside them.
    EXPECT_EQ(QDir(userExtensions()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({QStringLiteral("m"), QStringLiteral("other")}));
}

// Each package pairs a valid description with an entry that breaks the layout. Extraction must
// fail as a whole, leaving both extensions folders as they were.
TEST_F(ModuleInstallationTest, HostilePackagesWriteNothingOutsideTheirTarget)
{
    const std::string d = description(globalElements("evil"));
    const std::string local = description(validElements("evil"));
    // The first five packages carry a global description and the last a local one, so both routes
    // are tried. In the link case the mode 0120777 marks a symbolic link, and the entry's content
    // is its target.
    const struct {
        const char* name;
        std::vector<ZipFixtureEntry> entries;
    } cases[] = {
        {"parent folder", {{"evil/", ""}, {"evil/description.xml", d}, {"evil/../../escaped", "x"}}},
        {"absolute name", {{"evil/", ""}, {"evil/description.xml", d}, {"/tmp/qp-escaped", "x"}}},
        {"link", {{"evil/", ""}, {"evil/description.xml", d}, {"evil/passwd", "/etc/passwd", 0120777}}},
        {"outside the top folder", {{"evil/", ""}, {"evil/description.xml", d}, {"other/file", "x"}}},
        {"no top folder", {{"description.xml", d}, {"libevil.so", "x"}}},
        {"local, outside the top folder", {{"evil/description.xml", local}, {"evil2/file", "x"}}},
    };
    // A module of the same id is already installed in both places, so an installation that removed
    // the old copy before checking the new one would show in the listings.
    writeInstalledModule(extensions() + QStringLiteral("/evil"), "<id>evil</id>");
    writeInstalledModule(userExtensions() + QStringLiteral("/evil"), "<id>evil</id>");
    const QStringList rootBefore = listing(root());
    const QStringList userBefore = listing(userExtensions());
    for (const auto& c : cases) {
        const QString path = package(QStringLiteral("evil.xpak"));
        // Each case starts from a new archive under the same name, with nothing left from the one
        // before.
        QFile::remove(path);
        writeZipFixture(path.toStdString(), c.entries);
        EXPECT_EQ(ModuleTools::installModule(path, false, false), ModuleTools::EResult_ExtractionFailed)
            << c.name;
        EXPECT_EQ(listing(root()), rootBefore) << c.name;
        EXPECT_EQ(listing(userExtensions()), userBefore) << c.name;
    }
    // Both places lie outside the two listed trees, so a file escaping there would not show in the
    // comparisons above.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/qp-escaped")));
    EXPECT_FALSE(QFileInfo::exists(user() + QStringLiteral("/escaped")));
}

TEST_F(ModuleInstallationTest, AFailureOfAnyStepFailsTheInstallation)
{
    // The module can be placed, but the machine settings cannot be written.
    writeModulePackage(
        package(QStringLiteral("ocr.xpak")), "com.example.ocr", globalElements("com.example.ocr", "ocr"));
    // The settings folder sits beside the root in the work folder. Taking away its write
    // permission makes the second step fail, after the placing.
    const QString config = QFileInfo(root()).absolutePath() + QStringLiteral("/xdg");
    ASSERT_TRUE(QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const int code = ModuleTools::installModule(package(QStringLiteral("ocr.xpak")), false, false);
    // Restored before the result is checked, so that the folder can be written and cleaned up
    // whatever the outcome.
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(code, ModuleTools::EResult_ElevationFailed);

    // A source that is not there changes nothing.
    EXPECT_FALSE(ModuleTools::startElevatedInstallProcess(user() + QStringLiteral("/missing"),
        extensions() + QStringLiteral("/x"), QString(), QString(), QString(), QString(), QString()));
    // The refusal must come without an empty or partial destination.
    EXPECT_FALSE(QFileInfo::exists(extensions() + QStringLiteral("/x")));
    // Nothing but the extensions and skins folders is placed into.
    writeFile(user() + QStringLiteral("/app/bin"), "x");
    EXPECT_FALSE(ModuleTools::startElevatedProcessInstallMainApp(user() + QStringLiteral("/app")));
}

// Checks that a dismissed dialog is reported as a failure, leaves no trace, and is not remembered
// for the next installation.
TEST_F(ModuleInstallationTest, ACancelledPasswordDialogMovesNothingAndTheNextInstallationAsksAgain)
{
    // A pkexec whose first dialog the user dismisses; later it runs the helper.
    const QString asked = user() + QStringLiteral("/asked");
    const QString pkexec = user() + QStringLiteral("/pkexec");
    // The script adds a line to the record on every run. On the first it creates a marker file and
    // exits with 126, the status pkexec gives for a dismissed dialog; once the marker exists it
    // runs the command it was given, here the helper without elevation.
    writeFile(pkexec,
        QStringLiteral(
            "#!/bin/sh\necho asked >> '%1'\nif [ ! -e '%1.once' ]; then touch '%1.once'; exit 126; fi\n"
            "exec \"$@\"\n")
            .arg(asked)
            .toUtf8(),
        0755);
    // Replaces the direct commands from SetUp, so that the calls pass through the script.
    ModuleTools::setElevatedCommands(
        std::make_shared<platform::elevation::PkexecCommands>(pkexec, QStringLiteral(QP_ADMIN_HELPER)));
    writeModulePackage(
        package(QStringLiteral("share.xpak")), "com.example.share", globalElements("com.example.share"));

    EXPECT_EQ(ModuleTools::installModule(package(QStringLiteral("share.xpak")), false, false),
        ModuleTools::EResult_ElevationFailed);
    // Not even the extensions folder was made, so nothing ran with the helper's rights after the
    // dismissal.
    EXPECT_FALSE(QFileInfo::exists(extensions()));
    EXPECT_EQ(ModuleTools::installModule(package(QStringLiteral("share.xpak")), false, false), 0);
    EXPECT_TRUE(QFileInfo::exists(extensions() + QStringLiteral("/com.example.share/description.xml")));
    QFile record(asked);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // Two installations, two lines: each asks exactly once. A silent retry after the dismissal
    // would add a third line.
    EXPECT_EQ(record.readAll(), QByteArray("asked\nasked\n"));
}

// With the last argument true, the package file itself is put into the all-users folder instead of
// being unpacked.
TEST_F(ModuleInstallationTest, APlacedPackageWaitsInTheAllUsersFolderReplacingTheOlderOne)
{
    // The waiting package is named after the module id, so download.xpak has to replace this
    // m.xpak and not land beside it.
    writeFile(extensions() + QStringLiteral("/m.xpak"), "older package");
    const QString path = package(QStringLiteral("download.xpak"));
    writeModulePackage(path, "m", validElements("m"));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Read beforehand, because the installation takes the file away.
    const QByteArray bytes = in.readAll();
    in.close();

    EXPECT_EQ(ModuleTools::installModule(path, false, true), 0);
    QFile placed(extensions() + QStringLiteral("/m.xpak"));
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), bytes);
    EXPECT_FALSE(QFileInfo::exists(path)) << "the package is moved, not copied";
    // No module "m" is installed, so the placed package counts as pending.
    EXPECT_EQ(
        ModuleTools::getModulesListForInstallation(), QStringList{extensions() + QStringLiteral("/m.xpak")});
}

// A package is pending when its version or its interface is newer than the installed copy's, or
// when there is no readable copy to compare with.
TEST_F(ModuleInstallationTest, PendingPackagesAreListedUnlessTheirInstalledCopyIsAsNewInVersionAndInterface)
{
    // The all-users folder does not exist yet; the same question is asked again below once it
    // exists but is empty.
    EXPECT_TRUE(ModuleTools::getModulesListForInstallation().isEmpty());
    // The build stays 0, so that the cases differ only in id, version and interface.
    const auto elements = [](const std::string& id, const std::string& version, const std::string& api) {
        return "<id>" + id + "</id><os>mac</os><version>" + version
            + "</version><build>0</build><api_version>" + api + "</api_version>";
    };
    // In c the versions are equal but interface 4.2 is above 4.1, so it is listed. In e the
    // installed 2.0 is above 1.0 at the same interface, so it is not. In f the ids F and f count
    // as the same module.
    const struct {
        const char* name;
        std::string package; // id, version, interface
        std::string installedAs; // empty: nothing installed
        bool inGlobalFolder;
        bool listed;
    } cases[] = {
        {"a-nowhere", elements("a", "1.0", "4.2"), "", false, true},
        {"b-same", elements("b", "1.0", "4.2"), elements("b", "1.0", "4.2"), false, false},
        {"c-newer-interface", elements("c", "1.0", "4.2"), elements("c", "1.0", "4.1"), false, true},
        {"d-newer-version", elements("d", "1.1", "4.2"), elements("d", "1.0", "4.2"), true, true},
        {"e-older-version", elements("e", "1.0", "4.2"), elements("e", "2.0", "4.2"), true, false},
        {"f-case", elements("F", "1.0", "4.2"), elements("f", "1.0", "4.2"), false, false},
        {"g-unreadable", elements("g", "1.0", "4.2"), "<id>g</id>", false, true},
    };
    ASSERT_TRUE(QDir().mkpath(extensions()));
    EXPECT_TRUE(ModuleTools::getModulesListForInstallation().isEmpty());
    // Filled in the order of the cases, whose names begin with a to g, so the expected order is
    // also the order by file name.
    QStringList expected;
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.name) + QStringLiteral(".xpak");
        // The folder inside the archive is always x, which matches no id: the module has to be
        // identified from its description.
        writeZipFixture((extensions() + QLatin1Char('/') + name).toStdString(),
            {{"x/description.xml", description(c.package)}});
        if (!c.installedAs.empty())
            writeInstalledModule((c.inGlobalFolder ? extensions() : userExtensions()) + QLatin1Char('/')
                    + QLatin1String(c.name),
                c.installedAs == "<id>g</id>" ? "<id>g</id><api_version>" : c.installedAs);
        if (c.listed)
            expected << extensions() + QLatin1Char('/') + name;
    }
    // An unreadable description never holds a package back.
    QFile broken(userExtensions() + QStringLiteral("/g-unreadable/description.xml"));
    // The description is cut off in the middle of an element, so it gives no version to compare
    // and g stays in the list.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("<extension><id>g</id><version>");
    broken.close();
    EXPECT_EQ(ModuleTools::getModulesListForInstallation(), expected);

    // A copy in both folders: the user's decides.
    writeInstalledModule(extensions() + QStringLiteral("/b-global"), elements("b", "0.1", "4.0"));
    // The user's copy of b has version 1.0 and interface 4.2, as the package does, so b stays
    // unlisted. If the all-users copy with 0.1 and 4.0 decided, the package would be newer and
    // appear.
    EXPECT_EQ(ModuleTools::getModulesListForInstallation(), expected);
}

} // namespace
