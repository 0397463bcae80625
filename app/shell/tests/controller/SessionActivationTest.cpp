/*
 * Feeds session events to shell::SessionActivation and checks which of its three callbacks run.
 * Locking, suspending, logging off and disconnecting raise a depth, and their counterparts lower
 * it. The callbacks for going and coming back fire only when the depth leaves or reaches zero,
 * while a change of display is passed on at any depth.
 */
#include "controller/SessionActivation.h"

#include "services/session/SessionEvents.h"

#include <gtest/gtest.h>

#include <QEvent>

#include <string>
#include <vector>

namespace {

using shell::SessionActivation;

// Only the first of nested deactivations and the last of their undoings
// reach the scanner and the engine; an unmatched undoing changes nothing.
TEST(SessionActivationTest, NestedEventsActOnceAtTheOutermostLevel)
{
    const int lock = pb_utilities::SessionLockEvent::eventType;
    const int unlock = pb_utilities::SessionUnlockEvent::eventType;
    const int suspend = pb_utilities::SuspendEvent::eventType;
    const int resume = pb_utilities::ResumeEvent::eventType;
    const int logOff = pb_utilities::LogOffEvent::eventType;
    const int logOn = pb_utilities::LogOnEvent::eventType;
    const int disconnect = pb_utilities::DisconnectEvent::eventType;
    const int connect = pb_utilities::ConnectEvent::eventType;
    const int display = pb_utilities::DisplayChangeEvent::eventType;
    // Each callback adds a letter: D for deactivating, A for activating, X for a display change.
    // Lock, suspend, resume, unlock takes the depth through 1, 2, 1, 0 and gives "DA". An extra
    // unlock at 0 stays at 0, so the next lock acts again.
    const struct {
        const char* name;
        std::vector<int> events;
        std::string actions;
        int depth;
    } cases[] = {
        {"unmatched unlock", {unlock, resume}, "", 0},
        {"lock, sleep, wake", {lock, suspend, resume}, "D", 1},
        {"lock, sleep, wake, unlock", {lock, suspend, resume, unlock}, "DA", 0},
        {"log off and on, then a lost connection and back", {logOff, logOn, disconnect, connect}, "DADA", 0},
        {"an extra unlock after the round", {lock, unlock, unlock, lock}, "DAD", 1},
        {"the screens changed", {display, lock, display}, "XDX", 1},
    };
    for (const auto& c : cases) {
        std::string actions;
        SessionActivation session(
            {[&] { actions += 'D'; }, [&] { actions += 'A'; }, [&] { actions += 'X'; }});
        // True means the event is one of the session's, even when it changes nothing, as with an
        // unmatched unlock.
        for (const int type : c.events)
            EXPECT_TRUE(session.handle(type)) << c.name;
        EXPECT_EQ(actions, c.actions) << c.name;
        EXPECT_EQ(session.depth(), c.depth) << c.name;
    }
}

TEST(SessionActivationTest, OtherEventsAreNotTheSessions)
{
    int actions = 0;
    SessionActivation session({[&] { ++actions; }, [&] { ++actions; }, [&] { ++actions; }});
    // Neither a foreign custom type nor an ordinary Qt event is claimed, so false tells the caller
    // to treat it elsewhere.
    EXPECT_FALSE(session.handle(QEvent::User + 4321));
    EXPECT_FALSE(session.handle(QEvent::Timer));
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(session.depth(), 0);
}

} // namespace
