#include <core/core/MemoryCheck.h>

#include <gtest/gtest.h>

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
    statistics.bakerFrameCount = 1;
    statistics.bakerFrameBytes = std::int32_t(usage - 1 - registeredFrames);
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

TEST_F(MemoryCheckTest, WithoutASetLimitMostOfTheFreeMemoryIsTheLimit)
{
    EXPECT_FALSE(check.check(holding(200 * MiB)));
    EXPECT_FLOAT_EQ(check.usageRatio(), 200.0f / 800.0f);
    EXPECT_FALSE(check.check(holding(799 * MiB)));
    EXPECT_TRUE(check.check(holding(800 * MiB)));
}

TEST_F(MemoryCheckTest, ASetLimitBelowTheFreeMemoryHolds)
{
    check.setMemoryLimit(100 * MiB);
    EXPECT_FALSE(check.check(holding(40 * MiB)));
    EXPECT_FLOAT_EQ(check.usageRatio(), 0.4f);

    // Above the free memory the free memory decides.
    MemoryCheck generous([] { return 100 * MiB; });
    generous.setMemoryLimit(1000 * MiB);
    EXPECT_TRUE(generous.check(holding(80 * MiB)));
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
    EXPECT_FALSE(check.check(holding(500)));
    EXPECT_TRUE(check.check(holding(501)));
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
