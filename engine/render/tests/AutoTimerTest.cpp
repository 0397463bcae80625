/*
 * Checks the lines an AutoTimer writes to the log, with a fake clock advanced by hand so that each
 * duration is known exactly. A RecordingLog exists before the timer reports, and timerLines then
 * picks the timer's own info messages out of it in order.
 */
#include "testsupport/FakeClock.h"

#include "render/timers/AutoTimer.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kTag = "./oal/time/timer";

std::vector<std::string> timerLines(testsupport::RecordingLog& log)
{
    std::vector<std::string> lines;
    for (const testsupport::RecordingLog::Message& message : log.messages())
        if (message.tag == kTag && message.level == BaseLogger::ELevel_Info)
            lines.push_back(message.text);
    return lines;
}

// Patterns with fewer than three conversions work because printf ignores surplus arguments. Every
// conversion must take a double, so the line with an integer count is formatted separately.
std::string format(const char* pattern, double a, double b = 0, double c = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

TEST(AutoTimer, RepeatedLabelIsReportedOnceWithAllItsStretches)
{
    testsupport::RecordingLog log;
    testsupport::FakeClock clock{std::chrono::seconds(5), {1000, 1}}; // microsecond ticks
    {
        oal::AutoTimer timer("T", clock);
        clock.advance(std::chrono::milliseconds(1));
        timer.mark("a");
        clock.advance(std::chrono::milliseconds(2));
        timer.mark("b");
        clock.advance(std::chrono::milliseconds(3));
        timer.mark("a");
        clock.advance(std::chrono::milliseconds(4));
        timer.report();
        EXPECT_TRUE(timer.reported());
    }
    const std::vector<std::string> lines = timerLines(log);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "T: Initialisation => " + format("%f ms", 1.0));
    // a: from a to b (2 ms) and from the last a to Total (4 ms).
    char expected[128];
    // The middle number is the average of the two stretches: (2 + 4) / 2 = 3 ms, times 2 gives 6
    // ms.
    std::snprintf(expected, sizeof expected, "T: a => %i * %f ms = %f ms", 2, 3.0, 6.0);
    EXPECT_EQ(lines[1], expected);
    EXPECT_EQ(lines[2], "T: b => " + format("%f ms", 3.0));
    // Total spans the timer's whole life: 1 + 2 + 3 + 4 = 10 ms.
    EXPECT_EQ(lines[3], "T: Total => " + format("%f ms", 10.0));
}

TEST(AutoTimer, DestructorReportsOnceWhenNeverReported)
{
    testsupport::FakeClock clock{std::chrono::seconds(5), {1000, 1}}; // microsecond ticks
    {
        testsupport::RecordingLog log;
        {
            oal::AutoTimer timer("quiet", clock);
            clock.advance(std::chrono::milliseconds(5));
        }
        // Read only after the inner block has ended, since the destructor writes the report.
        const std::vector<std::string> lines = timerLines(log);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "quiet: Initialisation => " + format("%f ms", 5.0));
        EXPECT_EQ(lines[1], "quiet: Total => " + format("%f ms", 5.0));
    }
    testsupport::RecordingLog log;
    {
        oal::AutoTimer timer("once", clock);
        timer.report();
        timer.mark("late"); // kept, never reported
        timer.report();
    }
    // Both lines, Initialisation and Total, come from the first report; the second call and the
    // destructor add none.
    EXPECT_EQ(timerLines(log).size(), 2u);
}

} // namespace
