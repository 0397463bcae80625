#include "testsupport/ProcessEnd.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// A process that works on past the idle span is waited for to its end; one
// that does nothing is given up on once the idle span has passed.
TEST(ProcessEnd, WaitsWhileTheProcessWorksAndGivesUpWhenItDoesNothing)
{
    QProcess busy;
    // About a second of processor time, twice the idle span.
    busy.start(QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("i=0; while [ $i -lt 800000 ]; do i=$((i+1)); done")});
    ASSERT_TRUE(busy.waitForStarted());
    EXPECT_TRUE(testsupport::endsWhileBusy(busy, 500ms));
    EXPECT_EQ(busy.exitCode(), 0);

    QProcess idle;
    idle.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(idle.waitForStarted());
    EXPECT_FALSE(testsupport::endsWhileBusy(idle, 500ms));
    EXPECT_EQ(idle.state(), QProcess::Running);
    idle.kill();
    idle.waitForFinished();
}
