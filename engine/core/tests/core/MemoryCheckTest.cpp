#include <core/core/MemoryCheck.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using Core::MemoryCheck;
using Core::ScanStatistics;

namespace {

constexpr std::int64_t MiB = 1024 * 1024;

// A frame in the live image whose estimate is `usage` bytes: the gray images
// of the registered frames plus a small bake.
ScanStatistics holding(std::int64_t usage, int registeredFrames = 1)
{
    ScanStatistics statistics;
    statistics.estimatedBakeBytes = 1;
    statistics.registeredFrames = registeredFrames;
    statistics.grayImageBytes = 1;
    // Beyond 32 bits: the rest in baker frames of 1 KiB and single bytes.
    const std::int64_t rest = usage - 1 - registeredFrames;
    statistics.bakerFrameBytes = 1024;
    statistics.bakerFrameCount = std::int32_t(rest / 1024);
    statistics.liveFrameBytes = 1;
    statistics.textureFrameCount = std::int32_t(rest % 1024);
    return statistics;
}

class MemoryCheckTest : public testing::Test {
protected:
    std::shared_ptr<std::int64_t> freeMemory = std::make_shared<std::int64_t>(1000 * MiB);
    MemoryCheck check{[free = freeMemory] { return *free; }};
};

TEST(MemoryCheckEstimate, SumsWhatTheScanHolds)
{
    struct Case {
        const char* name;
        ScanStatistics statistics;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {"every part", {10, 20, 3, 40, 5, 6, 7, 8, 9}, 9 + 5 * 10 + 6 * 20 + 3 * 7 + 8 * 40},
        {"bake above 64 MiB counts as 64 MiB", {0, 0, 0, 0, 0, 0, 0, 0, 200 * MiB}, 64 * MiB},
        {"negative bake counts as 0", {0, 0, 0, 0, 0, 0, 0, 0, -5}, 0},
        {"products beyond 32 bits", {100000, 0, 0, 0, 100000, 0, 0, 0, 0}, 10000000000ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemoryCheck::usageEstimate(c.statistics), c.bytes);
    }
}

TEST_F(MemoryCheckTest, NothingIsMeasuredBeforeTheFirstFrameInTheLiveImage)
{
    EXPECT_EQ(check.usageRatio(), 0.0f);
    ScanStatistics noGray = holding(900 * MiB);
    noGray.grayImageBytes = 0;
    ScanStatistics noBake = holding(900 * MiB);
    noBake.estimatedBakeBytes = 0;
    check.setMaxImages(1);
    EXPECT_FALSE(check.check(noGray));
    EXPECT_FALSE(check.check(noBake));
    EXPECT_EQ(check.usageRatio(), 0.0f);
}

TEST_F(MemoryCheckTest, WithoutASetLimitMostOfTheFreeMemoryBeyondAReserveIsTheLimit)
{
    // 80 % of what is free beyond the 512 MiB the system keeps.
    *freeMemory = 1262 * MiB;
    EXPECT_FALSE(check.check(holding(150 * MiB)));
    EXPECT_NEAR(check.usageRatio(), 150.0f / 750.0f, 1e-3);
    // At the limit the free memory is measured again: room given back by
    // other programs lets the scan go on.
    *freeMemory = 1000 * MiB;
    EXPECT_FALSE(check.check(holding(751 * MiB)));
    EXPECT_LT(check.usageRatio(), 1.0f);
    // Down to the reserve the scan ends.
    *freeMemory = 512 * MiB;
    EXPECT_TRUE(check.check(holding(1200 * MiB)));
}

TEST_F(MemoryCheckTest, ASetLimitBelowTheFreeMemoryHolds)
{
    check.setMemoryLimit(100 * MiB);
    EXPECT_FALSE(check.check(holding(40 * MiB)));
    EXPECT_FLOAT_EQ(check.usageRatio(), 0.4f);
    EXPECT_TRUE(check.check(holding(100 * MiB)));

    // Above the free memory the free memory decides.
    *freeMemory = 612 * MiB;
    MemoryCheck generous([free = freeMemory] { return *free; });
    generous.setMemoryLimit(1000 * MiB);
    EXPECT_FALSE(generous.check(holding(79 * MiB)));
    *freeMemory = 512 * MiB;
    EXPECT_TRUE(generous.check(holding(81 * MiB)));
}

// A machine of `total` bytes whose other programs hold `others(usage)`
// while the scan holds `usage`.
struct Machine {
    std::int64_t total;
    std::function<std::int64_t(std::int64_t usage)> others;

    std::int64_t free(std::int64_t usage) const
    {
        return std::max<std::int64_t>(0, total - usage - others(usage));
    }
};

struct ScanEnd {
    std::int64_t usage;
    std::int64_t free;
};

// Grows a scan by `frameBytes` a frame until the check ends it or it holds `until`.
ScanEnd scanUntilFull(
    const Machine& machine, std::int64_t until, std::int64_t frameBytes, std::uint64_t setLimit)
{
    auto usage = std::make_shared<std::int64_t>(0);
    MemoryCheck check([&machine, usage] { return machine.free(*usage); });
    check.setMemoryLimit(setLimit);
    for (*usage = frameBytes; *usage < until; *usage += frameBytes) {
        if (check.check(holding(*usage)))
            break;
    }
    return {std::min(*usage, until), machine.free(*usage)};
}

TEST(MemoryCheckMachine, ScanFitsWhatIsFreeWhileItRunsAndStopsBeforeTheMachineRunsOut)
{
    constexpr std::int64_t GiB = 1024 * MiB;
    constexpr std::int64_t reserve = 512 * MiB;
    constexpr std::int64_t frame = 2 * MiB;
    enum Expect { Reaches, FillsTheMachine, StopsAtTheSetLimit };
    struct Case {
        const char* name;
        Machine machine;
        std::int64_t until;
        std::uint64_t setLimit;
        Expect expect;
    };
    const Case cases[] = {
        // Compiles held all but 700 MiB when the scan started, then ended.
        {"busy at the start",
            {24 * GiB, [](std::int64_t usage) { return usage < 100 * MiB ? 23 * GiB + 300 * MiB : 4 * GiB; }},
            6 * GiB, 0, Reaches},
        {"a quiet machine with room", {24 * GiB, [](std::int64_t) { return 2 * GiB; }}, 12 * GiB, 0, Reaches},
        {"the scan fills the machine", {4 * GiB, [](std::int64_t) { return GiB; }}, 4 * GiB, 0,
            FillsTheMachine},
        {"others grow as fast as the scan", {8 * GiB, [](std::int64_t usage) { return GiB + usage; }},
            8 * GiB, 0, FillsTheMachine},
        {"a busy start, then others grow", {8 * GiB, [](std::int64_t usage) { return 7 * GiB - usage / 2; }},
            8 * GiB, 0, FillsTheMachine},
        {"the set limit holds on a free machine", {24 * GiB, [](std::int64_t) { return GiB; }}, 8 * GiB,
            std::uint64_t(3 * GiB), StopsAtTheSetLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScanEnd end = scanUntilFull(c.machine, c.until, frame, c.setLimit);
        switch (c.expect) {
        case Reaches:
            EXPECT_EQ(end.usage, c.until);
            break;
        case FillsTheMachine:
            // Not while clearly more than the reserve was free, and before
            // nothing was.
            EXPECT_LT(end.usage, c.until);
            EXPECT_GT(end.free, 0);
            EXPECT_LE(end.free, reserve + 64 * MiB);
            break;
        case StopsAtTheSetLimit:
            EXPECT_GE(end.usage, std::int64_t(c.setLimit));
            EXPECT_LT(end.usage, std::int64_t(c.setLimit) + frame);
            break;
        }
    }
}

TEST_F(MemoryCheckTest, FrameLimitEndsTheScanWhenMemoryIsPlentiful)
{
    check.setMaxImages(100);
    EXPECT_FALSE(check.check(holding(MiB, 99)));
    EXPECT_FLOAT_EQ(check.usageRatio(), 0.99f);
    EXPECT_TRUE(check.check(holding(MiB, 100)));
}

TEST_F(MemoryCheckTest, LimitIsRevisedWhenOtherProgramsTakeMemory)
{
    check.setMemoryLimit(1000);
    EXPECT_FALSE(check.check(holding(100)));
    // At half the limit the free memory is measured again; other programs
    // have taken all of it, so the scan may not grow any further.
    *freeMemory = 0;
    EXPECT_TRUE(check.check(holding(500)));
}

TEST_F(MemoryCheckTest, RatioHoldsAfterARollBackUntilUsageGrowsPastIt)
{
    check.setMemoryLimit(1000);
    EXPECT_FALSE(check.check(holding(100)));
    // The revision at 55 % stores that ratio with its usage of 550 bytes.
    EXPECT_FALSE(check.check(holding(550)));
    EXPECT_FALSE(check.check(holding(300)));
    EXPECT_FLOAT_EQ(check.usageRatio(), 0.55f);
    EXPECT_FALSE(check.check(holding(580)));
    EXPECT_FLOAT_EQ(check.usageRatio(), 0.58f);
}

TEST_F(MemoryCheckTest, UnknownFreeMemoryLeavesTheSetLimits)
{
    *freeMemory = -1;
    check.setMemoryLimit(1000);
    EXPECT_FALSE(check.check(holding(500)));
    EXPECT_FALSE(check.check(holding(900)));
    EXPECT_TRUE(check.check(holding(1000)));

    // Without any limit only the frame limit can end the scan.
    check.reset();
    check.setMaxImages(10);
    EXPECT_FALSE(check.check(holding(900 * MiB, 9)));
    EXPECT_LT(check.usageRatio(), 1.0f);
    EXPECT_TRUE(check.check(holding(900 * MiB, 10)));
}

TEST(MemoryCheckSampling, FreeMemoryIsAskedOnlyAtRevisions)
{
    int queries = 0;
    MemoryCheck check([&queries] {
        ++queries;
        return 1000 * MiB;
    });
    check.setMemoryLimit(1000);
    for (int usage = 10; usage < 500; ++usage)
        check.check(holding(usage));
    EXPECT_EQ(queries, 1);
    // 50 %, 60 %, 70 %, 80 %, 90 %: one revision each.
    for (int usage = 500; usage < 1000; ++usage)
        check.check(holding(usage));
    EXPECT_EQ(queries, 6);

    // Near the frame limit with little memory held: still a tenth apart.
    check.reset();
    queries = 0;
    check.setMaxImages(1000);
    for (int frames = 1; frames < 1000; ++frames)
        EXPECT_FALSE(check.check(holding(100, frames)));
    EXPECT_LE(queries, 7);
}

TEST_F(MemoryCheckTest, ResetStartsANewScan)
{
    check.setMaxImages(2);
    EXPECT_TRUE(check.check(holding(MiB, 2)));
    check.reset();
    EXPECT_EQ(check.usageRatio(), 0.0f);
    EXPECT_FALSE(check.check(holding(MiB, 2)));
}

} // namespace
