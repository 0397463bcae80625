// Packages made at test time from the fixture libraries, installed and
// removed through the manager with the host's own package tools.

#include "extensions/ModuleToolsPackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginManager.h"
#include "extensions/PluginMetaInfo.h"

#include "support/ExtensionFolders.h"
#include "testsupport/Eventually.h"

#include "ZipFixture.h"
#include "elevation/ElevatedCommands.h"
#include "hubline/PluginAbstract.h"
#include "testsupport/RecordingAppender.h"
#include "veneer/packages/ModuleTools.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>

#include <set>

namespace {

// Sets the version alone. The tests rely on the defaults of ModuleDescription for the rest, among
// them the id and title "Notes" and the library fixture_notes.
ModuleDescription notes(const char* version)
{
    ModuleDescription d;
    d.version = QString::fromLatin1(version);
    return d;
}

// Hands the path back so that a package can be written and installed in one expression.
QString makePackage(const QString& path, const std::vector<ZipFixtureEntry>& entries)
{
    writeZipFixture(path.toStdString(), entries);
    return path;
}

// Lays out a package as one top folder with the description and the library in it. The top folder
// is given apart from the description, so a test can make it differ from the id, and it goes into
// the entry names as it stands, even with ".." in it.
std::vector<ZipFixtureEntry> moduleEntries(
    const QString& top, const ModuleDescription& d, const QString& library = QStringLiteral(QP_FIXTURE_NOTES))
{
    const std::string folder = top.toStdString() + "/";
    // The library's name is built from the dll field: fixture_notes becomes libfixture_notes.so.
    // It is stored with mode 0755, and its content comes from `library`, whatever the dll field
    // says.
    return {{folder, ""}, {folder + "description.xml", describe(d).toStdString()},
        {folder + "lib" + d.dll.toStdString() + ".so", readFile(library).toStdString(), 0755}};
}

// Every file and folder below `root`, links not followed.
std::set<std::string> treeOf(const QString& root)
{
    // Holds full paths, not contents, in an ordered set, so two snapshots can be compared directly
    // and entries filtered by path. Hidden and system entries are asked for as well, so that
    // leftovers with a leading dot show up.
    std::set<std::string> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.insert(it.next().toStdString());
    return entries;
}

// The administrator's answer to every elevated step: refused.
class RefusingCommands : public platform::elevation::ElevatedCommands {
public:
    using Result = platform::elevation::ElevatedResult;
    // All four steps give the same answer whatever the arguments, so a test never asks for real
    // administrator rights and nothing is changed by them.
    Result place(const QString&, const QString&) override { return refused(); }
    Result setSetting(const QString&, const QString&) override { return refused(); }
    Result linkActiveSkin(const QString&) override { return refused(); }
    Result removeModule(const QString&) override { return refused(); }

private:
    static Result refused()
    {
        Result result;
        result.outcome = Result::Outcome::NotAuthorised;
        return result;
    }
};

// The order of the members matters: the package folder is derived from m_folders, the tools take
// m_refusing, and the manager takes the tools. They are destroyed in reverse, so the manager goes
// while the folders and tools are still there.
class PluginInstallationTest : public ::testing::Test {
protected:
    // Gives a path only; the file is there once makePackage() has written it.
    QString package(const char* name) const
    {
        return QDir(m_packages.absolutePath()).filePath(QString::fromLatin1(name));
    }

    ExtensionFolders m_folders;
    // Lies under the same root that treeOf() walks, so the tests that compare snapshots have to
    // leave the packages they write out of the comparison.
    QDir m_packages{QDir(m_folders.root()).filePath(QStringLiteral("packages"))};
    std::shared_ptr<RefusingCommands> m_refusing = std::make_shared<RefusingCommands>();
    std::shared_ptr<ExtensionPackageTools> m_tools = std::make_shared<ModuleToolsPackageTools>(m_refusing);
    PluginManager m_manager{m_tools};

    void SetUp() override
    {
        QDir().mkpath(m_packages.absolutePath());
        // The tools object got the refusing commands in its constructor; this sets them for
        // ModuleTools as well, where the setter is static and outlives the fixture unless undone.
        ModuleTools::setElevatedCommands(m_refusing);
    }
    // Takes the static setting back, so the refusing commands do not carry over into tests that
    // run later in the same process.
    void TearDown() override { ModuleTools::setElevatedCommands(nullptr); }
};

} // namespace

// Installs version 1.0 and then 2.0 under the same id and checks that the second replaces the
// first in the list, in memory and on disk.
TEST_F(PluginInstallationTest, InstallingANewerCopyOfAnEnabledExtensionEndsWithOneEnabledControllerOfIt)
{
    testsupport::RecordedLogger log("Ui.ExtensionsManager");
    QString id;
    ASSERT_TRUE(m_manager.installXpak(
        makePackage(package("Notes-1.xpak"), moduleEntries("Notes", notes("1.0"))), id));
    EXPECT_EQ(id, QStringLiteral("Notes"));
    EXPECT_EQ(m_manager.getExtensionTitle(id), QStringLiteral("Notes"));
    ASSERT_EQ(m_manager.getMetaInfo(id)->isEnabled(), 1);
    EXPECT_TRUE(
        QFileInfo::exists(m_folders.user.absoluteFilePath(QStringLiteral("Notes/libfixture_notes.so"))));
    PluginAbstract* first = m_manager.findController(id)->getPluginInstance();
    ASSERT_NE(first, nullptr);

    // Same top folder and same id as before; only the version differs.
    ASSERT_TRUE(m_manager.installXpak(
        makePackage(package("Notes-2.xpak"), moduleEntries("Notes", notes("2.0"))), id));
    QStringList ids;
    for (const PluginMetaInfo* info : m_manager.getInstalledModules())
        ids << info->getId();
    EXPECT_EQ(ids, QStringList{"Notes"});
    // Looked up again after the second installation, as the controller belonging to version 1.0 is
    // not expected to live on.
    PluginController* controller = m_manager.findController(id);
    EXPECT_EQ(controller->getVersion(), QStringLiteral("2.0"));
    EXPECT_EQ(controller->getMetaInfo()->isEnabled(), 1);
    const QStringList journal = controller->getPluginInstance()->getToolTipText().split(QLatin1Char('\n'));
    // The version is told to the plugin itself, so this line shows that the instance now loaded
    // was started for the new copy.
    EXPECT_TRUE(journal.contains(QStringLiteral("string PLUGIN_VERSION=2.0")));
    EXPECT_EQ(journal.count(QStringLiteral("onEnable")), 1); // a fresh instance
    // One scan for each of the two installations.
    EXPECT_EQ(log.count("PluginManager: parseModules done"), 2);
    // Nothing of the installation is left beside the module folders.
    EXPECT_EQ(m_folders.user.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"Notes"});
}

// Tries packages that must be refused while version 1.0 is installed. After each one the old
// controller must still be there, with its version and a loaded instance.
TEST_F(PluginInstallationTest, AFailedInstallationLeavesTheEarlierCopyInPlaceAndWorking)
{
    QString id;
    ASSERT_TRUE(
        m_manager.installXpak(makePackage(package("Notes.xpak"), moduleEntries("Notes", notes("1.0"))), id));
    // Taken after the first installation, so it includes the installed module and also Notes.xpak
    // in the package folder.
    const auto before = treeOf(m_folders.root());

    // From here on each package departs from a good 2.0 package in one respect, so each refusal
    // has one cause.
    ModuleDescription wrongPlatform = notes("2.0");
    wrongPlatform.os = QStringLiteral("linux");
    ModuleDescription wrongApi = notes("2.0");
    wrongApi.api = QStringLiteral("5.0");
    std::vector<ZipFixtureEntry> damaged = moduleEntries("Notes", notes("2.0"));
    // The other entries are good, but this one climbs out: "Notes/.." is the folder unpacked into,
    // and the second ".." is the one above it. One such entry must be enough to refuse the whole
    // package.
    damaged.push_back({"Notes/../../escape.txt", "x"});
    // Without a description the id is taken from the file name, as the checks on "not-a-zip" and
    // "a" show. Packed as Notes.xpak, this one therefore points at the installed module, which
    // must survive it.
    std::vector<ZipFixtureEntry> noDescription = {{"Notes/libfixture_notes.so", "x"}};
    const std::vector<std::pair<const char*, std::vector<ZipFixtureEntry>>> packages = {
        {"platform.xpak", moduleEntries("Notes", wrongPlatform)},
        {"api.xpak", moduleEntries("Notes", wrongApi)},
        {"damaged.xpak", damaged},
        {"Notes.xpak", noDescription},
        {"other-top.xpak", moduleEntries("Elsewhere", notes("2.0"))},
    };
    for (const auto& [name, entries] : packages) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_manager.installXpak(makePackage(package(name), entries), id));
        // Asks for "Notes" by name rather than through `id`, because a failed installation can
        // also write to `id`.
        PluginController* controller = m_manager.findController(QStringLiteral("Notes"));
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->getVersion(), QStringLiteral("1.0"));
        EXPECT_NE(controller->getPluginInstance(), nullptr);
    }
    // Not a byte changed, the package folder aside.
    auto after = treeOf(m_folders.root());
    // Drops only package files that were not there before. Notes.xpak is in the earlier snapshot
    // and so must stay in this one too.
    for (auto it = after.begin(); it != after.end();)
        it = it->find("/packages/") != std::string::npos && before.count(*it) == 0 ? after.erase(it)
                                                                                   : std::next(it);
    EXPECT_EQ(after, before);
    QFile::remove(package("not-a-zip.xpak"));
    // Starts with the two letters a zip file starts with, but no archive follows.
    writeFile(package("not-a-zip.xpak"), "PK but not really");
    EXPECT_FALSE(m_manager.installXpak(package("not-a-zip.xpak"), id));
    // With nothing readable inside, the id reported is the file name without its extension.
    EXPECT_EQ(id, QStringLiteral("not-a-zip"));
}

// Covers both ways out of the extensions folders, through entry names and ids in packages and
// through ids passed to uninstall(), and compares the whole tree before and after.
TEST_F(PluginInstallationTest, HostilePackagesAndIdsWriteAndDeleteNothingOutsideTheExtensionsFolders)
{
    // Something of the user's beside the extensions folders, and a link to it
    // inside.
    const QString outside = QDir(m_folders.root()).filePath(QStringLiteral("precious"));
    writeFile(QDir(outside).filePath(QStringLiteral("keep.txt")), "mine");
    // Without the link the last part of the test would prove nothing, hence the assertion. It is
    // made before the snapshot and therefore belongs to the expected tree.
    ASSERT_TRUE(QFile::link(outside, m_folders.user.absoluteFilePath(QStringLiteral("Link"))));
    const auto before = treeOf(m_folders.root());

    // One id climbs with "..", the other is an absolute path. The packages below use the same text
    // as their top folder, so id and folder agree and a mismatch between them is not what gets
    // them refused.
    ModuleDescription escaping = notes("1.0");
    escaping.id = QStringLiteral("../../precious");
    ModuleDescription absolute = notes("1.0");
    absolute.id = outside;
    QString id;
    EXPECT_FALSE(
        m_manager.installXpak(makePackage(package("a.xpak"), moduleEntries("../../precious", escaping)), id));
    EXPECT_EQ(id, QStringLiteral("a")); // its description lies outside: never extracted, never read
    EXPECT_FALSE(m_manager.installXpak(makePackage(package("b.xpak"), moduleEntries(outside, absolute)), id));
    // Begins with a proper description for Notes, followed by an absolute entry and a climbing
    // one. The comparison below would also show a Notes folder left behind from the good part.
    EXPECT_FALSE(m_manager.installXpak(makePackage(package("c.xpak"),
                                           {{"Notes/description.xml", describe(notes("1.0")).toStdString()},
                                               {"/tmp/qp-escape.txt", "x"}, {"../precious/evil.txt", "x"}}),
        id));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/qp-escape.txt")));
    // Besides plain climbing these include ".", which stands for the extensions folder itself, and
    // "a/../../precious", which looks like a subfolder at first but comes down to "../precious".
    for (const QString& hostile : {QStringLiteral(".."), QStringLiteral("../precious"), outside, QString(),
             QStringLiteral("."), QStringLiteral("a/../../precious")})
        EXPECT_FALSE(m_manager.uninstall(hostile)) << hostile.toStdString();

    auto after = treeOf(m_folders.root());
    for (auto it = after.begin(); it != after.end();)
        it = it->find("/packages/") != std::string::npos ? after.erase(it) : std::next(it);
    auto expected = before;
    // The pattern has no closing slash here, so it removes the package folder itself along with
    // its files. The loop above keeps the folder's own entry, which is why that is erased
    // separately below.
    for (auto it = expected.begin(); it != expected.end();)
        it = it->find("/packages") != std::string::npos ? expected.erase(it) : std::next(it);
    after.erase(m_packages.absolutePath().toStdString());
    EXPECT_EQ(after, expected);

    // Uninstalling the link removes the link, not what it points at.
    EXPECT_TRUE(m_manager.uninstall(QStringLiteral("Link")));
    // Asks about the directory entry itself; a check for existence would follow the link to its
    // target.
    EXPECT_FALSE(QFileInfo(m_folders.user.absoluteFilePath(QStringLiteral("Link"))).isSymLink());
    EXPECT_EQ(readFile(QDir(outside).filePath(QStringLiteral("keep.txt"))), QByteArray("mine"));
}

TEST_F(PluginInstallationTest, UninstallingRemovesTheUsersModuleAndRefusesWhenTheAllUsersCopyCannotGo)
{
    QString id;
    ASSERT_TRUE(
        m_manager.installXpak(makePackage(package("Notes.xpak"), moduleEntries("Notes", notes("1.0"))), id));
    EXPECT_TRUE(m_manager.uninstall(id));
    EXPECT_EQ(m_manager.findController(id), nullptr);
    EXPECT_FALSE(QFileInfo::exists(m_folders.user.absoluteFilePath(QStringLiteral("Notes"))));
    // A module that was never there counts as uninstalled, unlike the malformed ids, for which
    // uninstall() gives false.
    EXPECT_TRUE(m_manager.uninstall(QStringLiteral("NeverThere")));

    ModuleDescription global = notes("1.0");
    global.id = QStringLiteral("Wide");
    global.destination = QStringLiteral("global");
    // Put in place behind the manager's back, since installing for all users would be refused
    // here; the manager knows of it only after the scan that follows.
    ExtensionFolders::addModule(m_folders.allUsers, QStringLiteral("Wide"), global);
    m_manager.parseModules();
    ASSERT_NE(m_manager.findController(QStringLiteral("Wide")), nullptr);
    // Without administrator rights the module stays, loaded and in place.
    EXPECT_FALSE(m_manager.uninstall(QStringLiteral("Wide")));
    EXPECT_NE(m_manager.findController(QStringLiteral("Wide"))->getPluginInstance(), nullptr);
    EXPECT_TRUE(
        QFileInfo::exists(m_folders.allUsers.absoluteFilePath(QStringLiteral("Wide/description.xml"))));
    // A package for all users needs them too.
    EXPECT_FALSE(m_manager.installXpak(makePackage(package("Wide.xpak"), moduleEntries("Wide", global)), id));
    // The refused package has the id of the module already loaded, so this shows that a failed
    // replacement does not cost the running copy.
    EXPECT_NE(m_manager.findController(QStringLiteral("Wide"))->getPluginInstance(), nullptr);
}

// Two packages are queued one straight after the other, and the chain is expected to unpack both
// but scan the folders just once.
TEST_F(PluginInstallationTest, TheBackgroundChainInstallsQueuedPackagesOneAfterTheOtherAndScansOnce)
{
    testsupport::RecordedLogger log("Ui.ExtensionsManager");
    ModuleDescription a = notes("1.0");
    a.id = a.title = QStringLiteral("Alpha");
    ModuleDescription b = notes("1.0");
    b.id = b.title = QStringLiteral("Beta");
    m_manager.enqueuePackage(makePackage(package("Alpha.xpak"), moduleEntries("Alpha", a)));
    m_manager.enqueuePackage(makePackage(package("Beta.xpak"), moduleEntries("Beta", b)));
    // The queue is worked off in the background, so the test waits until the chain has stopped and
    // its scan is in the log before looking at the controllers.
    ASSERT_TRUE(testsupport::eventually([&] {
        return !m_manager.isInstallChainRunning() && log.count("PluginManager::parseInstalledPlugins") == 1;
    }));
    EXPECT_NE(m_manager.findController(QStringLiteral("Alpha")), nullptr);
    EXPECT_NE(m_manager.findController(QStringLiteral("Beta")), nullptr);
    int unpacked = 0;
    for (const auto& line : log.texts())
        unpacked += line.rfind("PluginManager: unpacking module: ", 0) == 0;
    EXPECT_EQ(unpacked, 2);
}

TEST_F(PluginInstallationTest, TheHashListOfAModuleFolderIsCheckedAgainstItsFiles)
{
    const QString folder = m_folders.user.absoluteFilePath(QStringLiteral("Hashed"));
    writeFile(QDir(folder).filePath(QStringLiteral("a.bin")), "first");
    writeFile(QDir(folder).filePath(QStringLiteral("b.bin")), "second");
    // The expected value is a hash over hashes: the raw 20-byte SHA-1 digests of the files are
    // joined in the order of the list, 40 bytes here, and hashed again. The result is written as
    // hex on the first line of hash.txt, with the file names below it.
    const QByteArray digests = QCryptographicHash::hash("first", QCryptographicHash::Sha1)
        + QCryptographicHash::hash("second", QCryptographicHash::Sha1);
    const QByteArray expected = QCryptographicHash::hash(digests, QCryptographicHash::Sha1).toHex();
    const QString list = QDir(folder).filePath(QStringLiteral("hash.txt"));
    writeFile(list, expected + "\na.bin\nb.bin");
    EXPECT_TRUE(m_manager.checkModuleHash(folder));
    // The list with the digest in upper case is refused, and so is the next one, where a carriage
    // return follows the digest.
    writeFile(list, expected.toUpper() + "\na.bin\nb.bin\n");
    EXPECT_FALSE(m_manager.checkModuleHash(folder));
    writeFile(list, expected + "\r\na.bin\nb.bin\n");
    EXPECT_FALSE(m_manager.checkModuleHash(folder));
    EXPECT_FALSE(m_manager.checkModuleHash(QString()));
}

TEST_F(
    PluginInstallationTest, AtStartThePackageGivenAndThePendingOnesForAllUsersAreInstalledBeforeTheFirstScan)
{
    testsupport::RecordedLogger log("Ui.ExtensionsManager");
    // Start-up may find no extensions folder for the user at all; the installation then has to
    // create it.
    QDir(m_folders.user.absolutePath()).removeRecursively();
    ModuleDescription pending = notes("1.0");
    pending.id = pending.title = QStringLiteral("Pending");
    // The package waits in the folder for all users, yet its module is expected in the user's own
    // folder below, where no administrator rights are needed.
    makePackage(m_folders.allUsers.absoluteFilePath(QStringLiteral("Pending.xpak")),
        moduleEntries("Pending", pending));
    const QString given = makePackage(package("Notes.xpak"), moduleEntries("Notes", notes("1.0")));

    // A static call that gets the package tools directly and needs no manager, so it can run
    // before any module is loaded.
    PluginManager::installXpaksDuringSplashScreen(given, *m_tools);
    EXPECT_TRUE(QFileInfo::exists(m_folders.user.absoluteFilePath(QStringLiteral("Notes/description.xml"))));
    EXPECT_TRUE(
        QFileInfo::exists(m_folders.user.absoluteFilePath(QStringLiteral("Pending/description.xml"))));
    const std::vector<std::string> lines = log.texts();
    // Asserted first because front() and back() need a list that is not empty. Four lines leave
    // room for at least two between start and stop.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "PluginManager::installXpaksDuringSplashScreen - start");
    EXPECT_EQ(lines.back(), "PluginManager::installXpaksDuringSplashScreen - stop");
    EXPECT_EQ(log.count("install xpak (args)  \"" + given.toStdString() + "\""), 1);

    // The first scan in this test: both modules were only unpacked until now, and this is where
    // they get their controllers.
    m_manager.parseModules();
    EXPECT_NE(m_manager.findController(QStringLiteral("Pending")), nullptr);
    EXPECT_NE(m_manager.findController(QStringLiteral("Notes")), nullptr);

    // Nothing given and nothing newer pending: only the two lines.
    log.clear();
    PluginManager::installXpaksDuringSplashScreen(QString(), *m_tools);
    // Compares the whole log, so a single extra line about a package would fail the test.
    EXPECT_EQ(log.texts(),
        (std::vector<std::string>{"PluginManager::installXpaksDuringSplashScreen - start",
            "PluginManager::installXpaksDuringSplashScreen - stop"}));
}
