/*
 * Drives a FreqClock with a fake clock and compares the reported rate with one worked out by hand.
 * In each test the first tick only sets the starting time, so n intervals take n + 1 ticks.
 */
#include "testsupport/FakeClock.h"

#include "render/timers/FreqClock.h"

#include <gtest/gtest.h>

namespace {

TEST(FreqClock, ReportsThePresetRateUntilRealIntervalsArrive)
{
    testsupport::FakeClock clock{std::chrono::seconds(5), {1000, 1}}; // microsecond ticks
    oal::FreqClock frequency(15, clock);
    // The preset interval is 40 ms, and 1000 / 40 = 25 Hz.
    EXPECT_FLOAT_EQ(frequency.getFrequency(), 25.0f);
    frequency.tick(); // the first tick only notes the time
    EXPECT_FLOAT_EQ(frequency.getFrequency(), 25.0f);

    // One real interval of 10 ms among fourteen preset ones of 40 ms.
    clock.advance(std::chrono::milliseconds(10));
    frequency.tick();
    // The average is (560 + 10) / 15 = 38 ms, about 26.3 Hz.
    EXPECT_NEAR(frequency.getFrequency(), 1000.0f / ((14 * 40.0f + 10.0f) / 15.0f), 1e-3);
}

TEST(FreqClock, FullWindowOfTicksGivesTheirRateAndResetRestoresThePreset)
{
    testsupport::FakeClock clock{std::chrono::seconds(5), {1000, 1}}; // microsecond ticks
    oal::FreqClock frequency(15, clock);
    frequency.tick();
    // Fifteen intervals overwrite every preset sample, leaving a plain 10 ms average.
    for (int i = 0; i < 15; ++i) {
        clock.advance(std::chrono::milliseconds(10));
        frequency.tick();
    }
    EXPECT_NEAR(frequency.getFrequency(), 100.0f, 1e-3);

    frequency.reset();
    EXPECT_FLOAT_EQ(frequency.getFrequency(), 25.0f);

    // The tick after a reset measures from the last tick before it.
    clock.advance(std::chrono::milliseconds(70));
    frequency.tick();
    // Had reset forgotten the last tick, this one would add no interval and the rate would stay at
    // 25 Hz; instead it is 1000 / 42, about 23.8 Hz.
    EXPECT_NEAR(frequency.getFrequency(), 1000.0f / ((14 * 40.0f + 70.0f) / 15.0f), 1e-3);
}

TEST(FreqClock, RingKeepsOnlyTheLatestWindow)
{
    testsupport::FakeClock clock{std::chrono::seconds(5), {1000, 1}}; // microsecond ticks
    oal::FreqClock frequency(4, clock);
    frequency.tick();
    for (int i = 0; i < 10; ++i) {
        clock.advance(std::chrono::milliseconds(100));
        frequency.tick();
    }
    // Four intervals of 20 ms push out all the 100 ms ones; a single one left over would pull the
    // rate below 50 Hz.
    for (int i = 0; i < 4; ++i) {
        clock.advance(std::chrono::milliseconds(20));
        frequency.tick();
    }
    EXPECT_NEAR(frequency.getFrequency(), 50.0f, 1e-3);
}

TEST(FreqClock, WindowOfZeroIsTakenAsOne)
{
    testsupport::FakeClock clock{std::chrono::seconds(5), {1000, 1}}; // microsecond ticks
    oal::FreqClock frequency(0, clock);
    EXPECT_EQ(frequency.window(), 1u);
    EXPECT_FLOAT_EQ(frequency.getFrequency(), 25.0f);
    frequency.tick();
    clock.advance(std::chrono::milliseconds(5));
    frequency.tick();
    // With a single slot the newest interval is the whole average: 1000 / 5 = 200 Hz.
    EXPECT_NEAR(frequency.getFrequency(), 200.0f, 1e-3);
}

} // namespace
