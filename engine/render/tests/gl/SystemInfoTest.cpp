/*
 * Checks what oal::SystemInfo reports in three settings: a made-up proc/meminfo under a temporary
 * root, no GL context, and a live context. A figure that can't be found comes back as -1, an empty
 * name or the unknown kind, so callers have to test for these values before they calculate with
 * them.
 */
#include "GlTestContext.h"

#include "render/gl/GlHeaders.h"
#include "render/gl/SystemInfo.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using gltest::GlTest;

TEST(SystemInfoTest, MainMemoryFromTheKernelReport)
{
    struct Case {
        const char* name;
        const char* meminfo;
        std::int64_t free;
        std::int64_t total;
    };
    // The first case gives 1000 + 500 = 1500 kB, so the 7 kB of Inactive(anon) must not match as
    // Inactive. An estimate of 9000 kB wins over that sum. A bad total leaves the free figure
    // usable: 4 + 1 = 5 kB.
    const Case cases[] = {
        {"older kernel without an estimate: free and inactive pages",
            "MemTotal:       16000 kB\nMemFree:         1000 kB\nInactive(anon):    7 kB\nInactive:        "
            "  500 kB\n",
            1500 * 1024, 16000 * 1024},
        {"the kernel's estimate of available memory",
            "MemTotal: 16000 kB\nMemFree: 1000 kB\nMemAvailable: 9000 kB\nInactive: 500 kB\n", 9000 * 1024,
            16000 * 1024},
        {"no inactive pages line", "MemTotal: 8 kB\nMemFree: 4 kB\n", -1, 8 * 1024},
        {"unreadable number", "MemTotal: lots kB\nMemFree: 4 kB\nInactive: 1 kB\n", 5 * 1024, -1},
        {"empty", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        std::filesystem::create_directories(root / "proc");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // SystemInfo reads it.
        std::ofstream(root / "proc/meminfo") << c.meminfo;
        const oal::SystemInfo info(root.path().string());
        EXPECT_EQ(info.freePhysicalMemory(), c.free);
        EXPECT_EQ(info.totalPhysicalMemory(), c.total);
    }

    testsupport::TempDir empty;
    EXPECT_EQ(oal::SystemInfo(empty.path().string()).freePhysicalMemory(), -1) << "no report at all";
    EXPECT_GT(oal::SystemInfo().totalPhysicalMemory(), 0) << "this machine's own report";
}

TEST(SystemInfoTest, NoGraphicsFiguresWithoutAContext)
{
    const oal::SystemInfo info;
    oal::MemoryInfo figures;
    // A marker value, to show that a refused query doesn't write to the caller's struct.
    figures.mainMemory = 42;
    EXPECT_FALSE(info.videoMemory(figures));
    EXPECT_EQ(figures.mainMemory, 42) << "left as it was";
    EXPECT_EQ(info.adapterName(), "");
    EXPECT_EQ(info.graphicsMemoryKind(), oal::EGraphicsMemory_Unknown);
}

class SystemInfoGlTest : public GlTest { };

TEST_F(SystemInfoGlTest, SoftwareRendererUsesMainMemory)
{
    const oal::SystemInfo info;
    const std::string adapter = info.adapterName();
    ASSERT_FALSE(adapter.empty());
    if (adapter.find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "written for Mesa's software renderer, not " << adapter;
    EXPECT_EQ(info.graphicsMemoryKind(), oal::EGraphicsMemory_Shared);
    oal::MemoryInfo figures;
    ASSERT_TRUE(info.videoMemory(figures));
    EXPECT_GT(figures.availableTextureMemory, 0);
    EXPECT_EQ(figures.dedicatedVideoMemory, figures.availableTextureMemory);
    EXPECT_EQ(figures.mainMemory, info.totalPhysicalMemory());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
