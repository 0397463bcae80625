/*
 * Checks that the application's and the engine's timing series do not mix, and that the stopwatch
 * and the clock helper behave at their edges.
 */
#include "services/timing/Timing.h"

#include "foundation/timing/Timing.h"

#include <gtest/gtest.h>

// The application's and the engine's series live in separate registries,
// each behind its own lock.
TEST(ApplicationTiming, SeriesAreApartFromTheEngines)
{
    // Series outlive a single test, so both registries are emptied here and the engine's again at
    // the end.
    pb_utilities::Timing::resetSeries();
    Utilities::Timing::resetSeries();

    pb_utilities::Timing::startSeries("save", "write");
    pb_utilities::Timing::stopSeries("save", "done");
    Utilities::Timing::startSeries("track", "frame");

    EXPECT_EQ(pb_utilities::Timing::findSeriesLabels(QString()), QStringList{"save"});
    EXPECT_EQ(Utilities::Timing::findSeriesLabels(QString()), QStringList{"track"});
    // Start and stop leave one measurement each.
    EXPECT_EQ(pb_utilities::Timing::seriesMeasurements("save").size(), 2u);
    EXPECT_TRUE(Utilities::Timing::seriesMeasurements("save").empty());
    EXPECT_NE(&pb_utilities::Timing::applicationRegistry(), &Utilities::Timing::engineRegistry());

    pb_utilities::Timing::resetSeries(QStringList{"save"});
    EXPECT_TRUE(pb_utilities::Timing::findSeriesLabels(QString()).isEmpty());
    EXPECT_EQ(Utilities::Timing::findSeriesLabels(QString()).size(), 1);
    Utilities::Timing::resetSeries();
}

TEST(ApplicationTiming, SharesTheStopwatch)
{
    Utilities::Stopwatch watch;
    watch.start();
    // Read while the watch is still running; the open interval already counts as one.
    EXPECT_GE(watch.elapsed(), 0.0);
    EXPECT_EQ(watch.intervals().size(), 1u);
    // A start 10 seconds in the future is clamped to 0 instead of giving -10.
    EXPECT_EQ(pb_utilities::Timing::secondsSince(pb_utilities::Timing::now() + 10.0), 0.0);
}
