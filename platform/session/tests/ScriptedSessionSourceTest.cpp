/*
 * Plays events by hand and checks what the observer gets. No waiting is needed, because play()
 * calls the observer directly before it returns.
 */
#include "session/ScriptedSessionSource.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::session;

TEST(ScriptedSessionSource, ReportsPlayedEventsInOrderWhileStarted)
{
    ScriptedSessionSource source;
    std::vector<ESessionEvent> seen;
    source.play(ESessionEvent_Lock); // before start: dropped
    ASSERT_TRUE(source.start([&](ESessionEvent event) { seen.push_back(event); }));
    source.play({ESessionEvent_Suspend, ESessionEvent_Resume, ESessionEvent_LogOff});
    source.stop();
    source.play(ESessionEvent_LogOn); // after stop: dropped

    EXPECT_EQ(seen,
        (std::vector<ESessionEvent>{ESessionEvent_Suspend, ESessionEvent_Resume, ESessionEvent_LogOff}));
    EXPECT_FALSE(source.isStarted());
}

TEST(ScriptedSessionSource, AnObserverMayStopTheSourceWhileItRuns)
{
    ScriptedSessionSource source;
    int calls = 0;
    ASSERT_TRUE(source.start([&](ESessionEvent) {
        ++calls;
        source.stop();
    }));
    // The first event runs the observer, whose stop() clears the stored one; the second event then
    // finds none, so the count stays at 1.
    source.play({ESessionEvent_Lock, ESessionEvent_Unlock});
    EXPECT_EQ(calls, 1);
}

TEST(ScriptedSessionSource, AFailingSourceRefusesToStartAndSaysWhy)
{
    // A non-empty error text makes start() return false before it stores the observer.
    ScriptedSessionSource source(QStringLiteral("no session bus"));
    EXPECT_FALSE(source.start([](ESessionEvent) {}));
    EXPECT_FALSE(source.isStarted());
    EXPECT_EQ(source.errorString(), QStringLiteral("no session bus"));
}
