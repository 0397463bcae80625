/*
 * Checks that temporary folders and homes undo themselves. Each test makes the object in an inner
 * scope, notes what it needs outside, and looks at the file system or the environment after the
 * scope has ended.
 */
#include "testsupport/TempDir.h"

#include "testsupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using testsupport::TempDir;
using testsupport::TempHome;

TEST(TempDir, IsRemovedWithItsContents)
{
    std::filesystem::path kept;
    {
        TempDir dir;
        kept = dir.path();
        // The unnamed stream is closed at the end of this statement, so the file is on disk for
        // the check below.
        std::ofstream(dir / "file.txt") << "x";
        ASSERT_TRUE(std::filesystem::exists(kept / "file.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(TempHome, RedirectsAndRestoresXdgFolders)
{
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // Copied, because the pointer from getenv() may not survive a change of the environment. An
    // unset variable is kept as an empty string, here and in the comparison at the end.
    const std::string saved = before ? before : "";
    {
        TempHome home;
        EXPECT_EQ(std::getenv("HOME"), home.home().string());
        EXPECT_EQ(std::getenv("XDG_CONFIG_HOME"), (home.home() / ".config").string());
        EXPECT_TRUE(std::filesystem::is_directory(home.home() / ".config"));
    }
    const char* after = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(after ? after : "", saved);
}

// A death test's child runs the test binary again and dies without running
// destructors: a home or folder of its own would be left behind in the
// temporary folder.
TEST(TempHome, ATestBinaryStartedAgainByItsDeathTestLeavesNothingBehind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir temporary;
    {
        // Set before the home is made, so that the home and the child's folder both land in the
        // folder searched below.
        const testsupport::ScopedEnvironment privateTemporary("TMPDIR", temporary.path().string());
        TempHome home;
        EXPECT_EXIT(
            {
                const TempDir made{"qp-made-by-the-child"};
                std::_Exit(std::getenv("HOME") == home.home().string() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
    // The home is already gone here, so an entry found now was left by the child; relative names
    // keep a failure readable.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temporary.path()))
        left.push_back(entry.path().lexically_relative(temporary.path()).string());
    EXPECT_EQ(left, std::vector<std::string>());
}
