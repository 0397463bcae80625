/*
 * Checks the folder paths a PathsPool works out from the environment, and the temporary folder it
 * leaves on disk. The fixture sets up a home and an all-users root for each test. A test that
 * changes the environment does so before it constructs a pool or calls reInit(), as those are the
 * moments when the paths are computed. The expected values rest on the application name "qptest"
 * and the empty organisation name set in the test program's main().
 */
#include "logbook/PathsPool.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using pb_utilities::PathsPool;
namespace Paths = pb_utilities::Paths;
namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// Returns the permission bits, including setuid, setgid and sticky, or -1 if stat() fails, which
// no expected mode can equal.
int modeOf(const QString& path)
{
    struct stat st;
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : -1;
}

// A temporary home with its own all-users root, for one registry.
class PathsPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_home is constructed with the fixture, before SetUp() runs, so its path is ready here.
        // The variable has to be set before the test body builds its pool.
        m_allUsers = m_home.home() / "machine";
        setenv("QP_ALL_USERS_ROOT", m_allUsers.c_str(), 1);
    }

    QString data() const { return q(m_home.home() / ".local/share/qptest"); }
    QString product() const { return q(m_home.home() / ".local/share/Quillpad"); }
    QString allUsers() const { return q(m_allUsers); }

    testsupport::TempHome m_home;
    fs::path m_allUsers;
};

} // namespace

TEST_F(PathsPoolTest, EveryFolderFollowsTheTable)
{
    const PathsPool pool;
    // The pool is expected to take the current directory as the program's folder. The installed
    // folders hang off it with their ".." steps left unresolved, so the comparison is of text, not
    // of the places the paths lead to.
    const QString c = QDir::currentPath();
    const struct {
        const char* what;
        QString actual;
        QString expected;
    } cases[] = {
        {"tempDir", pool.tempDir(), q(m_home.home() / ".cache/Quillpad/temp/")},
        {"downloadDir", pool.downloadDir(), product() + "/downloads"},
        {"logDir", pool.logDir(), product() + "/logs/app"},
        {"scanningEngineDir", pool.scanningEngineDir(), product() + "/logs/ScanningEngine"},
        {"logPropertyPath", pool.logPropertyPath(), ":/deployment.properties.default"},
        {"exeDir", pool.exeDir(), c},
        {"dynamicLibrariesDir", pool.dynamicLibrariesDir(), c},
        {"frameworksDir", pool.frameworksDir(), c + "/../lib"},
        {"qtPluginsDir", pool.qtPluginsDir(), c + "/../lib/quillpad/plugins"},
        {"defaultSkinPath", pool.defaultSkinPath(), c + "/../share/quillpad/skin/def"},
        {"skinsPath", pool.skinsPath(), allUsers() + "/Quillpad/skins"},
        {"monitoringAppPath", pool.monitoringAppPath(), c + "/../libexec/quillpad/Quillpad Monitoring"},
        {"moduleInstallAppPath", pool.moduleInstallAppPath(), c + "/../libexec/quillpad/ModuleInstaller"},
        {"dataDir", pool.dataDir(), ""},
        {"synthesizerDataDir", pool.synthesizerDataDir(), "/synthesizer"},
        {"openglSourceDir", pool.openglSourceDir(), ""},
        {"programFilesFolder", pool.programFilesFolder(), ""},
        {"firmwareDir", pool.firmwareDir(), c + "/../share/quillpad/firmware"},
        {"packagedExtensionsDir", pool.packagedExtensionsDir(), c + "/../lib/quillpad/extensions"},
    };
    // Converted to std::string so that a failure prints readable text, followed by the name of the
    // folder.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString()) << c.what;
}

TEST_F(PathsPoolTest, ScopedFoldersPerScopeAndTheScopeWithoutAFolder)
{
    const PathsPool pool;
    // The organisation name is empty, so two separators follow the root.
    EXPECT_EQ(pool.extensionsDir(Paths::EScope_Global), allUsers() + "//qptest/extensions");
    EXPECT_EQ(pool.extensionsDir(Paths::EScope_User), data() + "/extensions");
    EXPECT_EQ(pool.helpDir(Paths::EScope_Global), allUsers() + "//qptest/help");
    EXPECT_EQ(pool.helpDir(Paths::EScope_User), data() + "/help");

    // The values 2, -1 and 7 have no folder. Both methods must answer them with the very same
    // empty string, compared by address, so that the returned reference points to something
    // lasting and not to a temporary.
    const QString& none = pool.extensionsDir(static_cast<Paths::EScope>(2));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(&none, &pool.extensionsDir(static_cast<Paths::EScope>(-1)));
    EXPECT_EQ(&none, &pool.helpDir(static_cast<Paths::EScope>(7)));
}

TEST_F(PathsPoolTest, UserFoldersReplaceEveryOccurrenceOfTheApplicationName)
{
    // The data home itself holds the application name once more.
    const fs::path dataHome = m_home.home() / "qptest-data";
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const PathsPool pool;
    // With a home of /h the user's data folder is /h/qptest-data/qptest. Both occurrences are
    // replaced, which gives /h/Quillpad-data/Quillpad/logs/app.
    EXPECT_EQ(pool.logDir(), q(m_home.home() / "Quillpad-data/Quillpad/logs/app"));
    // The scoped folders keep the application's own name.
    EXPECT_EQ(pool.extensionsDir(Paths::EScope_User), q(dataHome / "qptest/extensions"));
}

TEST_F(PathsPoolTest, ReInitShowsNewValuesThroughEarlierReferences)
{
    PathsPool pool;
    // Held as references on purpose: reInit() must assign to the existing strings, so that a
    // caller who kept a reference sees the new folder and is not left with a dangling or outdated
    // one.
    const QString& logDir = pool.logDir();
    const QString& userExtensions = pool.extensionsDir(Paths::EScope_User);
    const fs::path other = m_home.home() / "other";
    setenv("XDG_DATA_HOME", other.c_str(), 1);
    pool.reInit();
    EXPECT_EQ(logDir, q(other / "Quillpad/logs/app"));
    EXPECT_EQ(userExtensions, q(other / "qptest/extensions"));
}

TEST_F(PathsPoolTest, TemporaryFolderIsCreatedPrivate)
{
    const PathsPool pool;
    EXPECT_TRUE(QFileInfo(pool.tempDir()).isDir());
    EXPECT_EQ(modeOf(pool.tempDir()), 0700);
}

TEST_F(PathsPoolTest, TemporaryFolderWithWidePermissionsIsTightened)
{
    const fs::path temp = m_home.home() / ".cache/Quillpad/temp";
    fs::create_directories(temp);
    // Opens the folder to everyone (0777) before the pool sees it. The pool must narrow it to 0700
    // and go on using it, not move to another folder.
    fs::permissions(temp, fs::perms::all);
    const PathsPool pool;
    EXPECT_EQ(pool.tempDir(), q(temp) + "/");
    EXPECT_EQ(modeOf(pool.tempDir()), 0700);
}

TEST_F(PathsPoolTest, TemporaryFolderThatIsALinkIsRefusedForAFreshPrivateOne)
{
    const fs::path elsewhere = m_home.home() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(m_home.home() / ".cache/Quillpad");
    // The link leads to a real folder, so a check that follows links would find a directory here
    // and accept it. The pool has to look at the link itself.
    fs::create_directory_symlink(elsewhere, m_home.home() / ".cache/Quillpad/temp");

    const PathsPool pool;
    EXPECT_NE(pool.tempDir(), q(m_home.home() / ".cache/Quillpad/temp/"));
    // The replacement goes under the system's temporary path with a "quillpad-" prefix, and keeps
    // the closing slash that the usual folder has.
    EXPECT_TRUE(pool.tempDir().startsWith(QDir::tempPath() + "/quillpad-"));
    EXPECT_TRUE(pool.tempDir().endsWith("/"));
    EXPECT_EQ(modeOf(pool.tempDir()), 0700);
    // This folder is not in the home's cache, so the test removes it itself.
    QDir(pool.tempDir()).removeRecursively();
}

TEST_F(PathsPoolTest, TheProcessRegistryIsOneInstance)
{
    PathsPool* first = pb_utilities::GenericLazySingleton<PathsPool>::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pb_utilities::GenericLazySingleton<PathsPool>::instance(), first);
}
