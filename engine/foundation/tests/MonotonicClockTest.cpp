/*
 * Checks the conversion of clock ticks to nanoseconds and milliseconds, first with a fake clock of
 * fixed ticks and ratio, where results are exact, then with the system counter, where only the
 * order of readings can be tested.
 */
#include "foundation/clock/MonotonicClock.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

using testsupport::FakeClock;

TEST(MonotonicClock, NanosecondCounterConvertsOneToOne)
{
    const FakeClock clock = FakeClock::atTicks(1500000, {1, 1});
    EXPECT_EQ(oal::clockTicksToNanoseconds(1500000, clock), 1500000.0);
    EXPECT_EQ(oal::clockNowNanoseconds(clock), 1500000);
    // Whole milliseconds are cut off, not rounded: 1.5 gives 1.
    EXPECT_EQ(oal::clockNowMilliseconds(clock), 1);
    // 1.499999996212864 before rounding to single precision.
    EXPECT_EQ(oal::clockElapsedMilliseconds(0, 1500000, clock), 1.5f);
}

TEST(MonotonicClock, TwentyFourMegahertzCounter)
{
    // The ratio multiplies by 125 and divides by 3, so 24000000 ticks make 1000000000 nanoseconds,
    // one second.
    const FakeClock clock = FakeClock::atTicks(24000000, {125, 3});
    EXPECT_EQ(oal::clockNowNanoseconds(clock), 1000000000);
    EXPECT_EQ(oal::clockNowMilliseconds(clock), 1000);
    EXPECT_DOUBLE_EQ(oal::clockTicksToNanoseconds(24, clock), 1000.0);
    EXPECT_FLOAT_EQ(oal::clockElapsedMilliseconds(24000000, 48000000, clock), 1000.0f);
}

TEST(MonotonicClock, SystemCounterMovesForward)
{
    const std::uint64_t start = oal::clockNowTicks();
    const std::int64_t nanoseconds = oal::clockNowNanoseconds();
    const std::uint64_t end = oal::clockNowTicks();
    EXPECT_LE(start, end);
    EXPECT_GE(oal::clockElapsedMilliseconds(start, end), 0.0f);
    // Holds because start was read before nanoseconds.
    EXPECT_GE(nanoseconds, static_cast<std::int64_t>(oal::clockTicksToNanoseconds(start)));
    EXPECT_EQ(oal::clockNowMilliseconds() >= nanoseconds / 1000000, true);
}
