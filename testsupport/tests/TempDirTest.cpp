#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using testsupport::TempDir;
using testsupport::TempHome;

TEST(TempDir, IsRemovedWithItsContents)
{
    std::filesystem::path kept;
    {
        TempDir dir;
        kept = dir.path();
        std::ofstream(dir / "file.txt") << "x";
        ASSERT_TRUE(std::filesystem::exists(kept / "file.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(TempHome, RedirectsAndRestoresXdgFolders)
{
    const char* before = std::getenv("XDG_CONFIG_HOME");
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
