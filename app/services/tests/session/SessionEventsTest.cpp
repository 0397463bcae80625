/*
 * Checks the Qt events made from reports of the session source. A scripted source plays reports,
 * SessionEventPoster turns them into posted events for the receivers its function returns, and
 * small recording objects note what arrives. Posted events wait in Qt's queue, so processEvents()
 * must run before the results are looked at.
 */
#include "services/session/SessionEvents.h"

#include "services/session/SessionEventPoster.h"
#include "session/ScriptedSessionSource.h"
#include "testsupport/Application.h"

#include <QCoreApplication>
#include <QSet>
#include <gtest/gtest.h>

#include <vector>

using namespace pb_utilities;
using platform::session::ESessionEvent;
using platform::session::ScriptedSessionSource;

namespace {

// The order matters: the first entry must hold the highest type and the numbers must fall from one
// entry to the next.
const std::vector<int>& allTypes()
{
    static const std::vector<int> types{LogOnEvent::eventType, LogOffEvent::eventType,
        SuspendEvent::eventType, DisconnectEvent::eventType, SessionLockEvent::eventType,
        SessionUnlockEvent::eventType, ConnectEvent::eventType, ResumeEvent::eventType,
        QuitApplicationEvent::eventType, DisplayChangeEvent::eventType};
    return types;
}

// Records the types it receives and which event objects carried them.
class Window : public QObject {
public:
    bool event(QEvent* event) override
    {
        types.push_back(event->type());
        objects.insert(event);
        return QObject::event(event);
    }
    std::vector<int> types;
    // The pointers serve only for comparison. Qt deletes a posted event after delivery, so they
    // must not be followed later.
    QSet<const void*> objects;
};

} // namespace

TEST(SessionEvents, EachClassHasItsOwnUserTypeCountingDownInTableOrder)
{
    const std::vector<int>& types = allTypes();
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_GE(types[i], QEvent::User);
        EXPECT_LE(types[i], QEvent::MaxUser);
        if (i > 0) {
            // Strictly falling numbers also rule out two classes with the same type.
            EXPECT_LT(types[i], types[i - 1]) << i;
        }
    }
    EXPECT_EQ(types.front(), QEvent::MaxUser);
    EXPECT_EQ(SuspendEvent().type(), SuspendEvent::eventType);
    EXPECT_EQ(DisplayChangeEvent().type(), DisplayChangeEvent::eventType);
}

TEST(SessionEvents, ScriptedReportsReachEveryWindowAsEventsOfTheirOwn)
{
    testsupport::coreApplication();
    // Windows and source are declared before the poster, so they outlive it: the poster is built
    // on the source, and its function refers to the windows.
    Window first, second;
    ScriptedSessionSource source;
    SessionEventPoster poster(source, [&] { return QList<QObject*>{&first, &second}; });
    ASSERT_TRUE(poster.start());

    source.play({platform::session::ESessionEvent_Lock, platform::session::ESessionEvent_Unlock,
        platform::session::ESessionEvent_LogOff, platform::session::ESessionEvent_LogOn,
        platform::session::ESessionEvent_Resume});
    QCoreApplication::processEvents();
    const std::vector<int> expected{SessionLockEvent::eventType, SessionUnlockEvent::eventType,
        LogOffEvent::eventType, LogOnEvent::eventType, ResumeEvent::eventType};
    EXPECT_EQ(first.types, expected);
    EXPECT_EQ(second.types, expected);
    // Five reports to two windows make ten deliveries. With ten different entries over both sets,
    // neither window was handed the same event object twice.
    EXPECT_EQ(first.objects.size() + second.objects.size(), static_cast<int>(2 * expected.size()));

    poster.stop();
    // The source can still play after stop(), but nothing may be queued; the second
    // processEvents() would deliver it.
    source.play(platform::session::ESessionEvent_Lock);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.types.size(), expected.size()) << "a stopped poster still posted";
}

TEST(SessionEvents, AComingSleepOvertakesEventsAlreadyWaiting)
{
    testsupport::coreApplication();
    Window window;
    ScriptedSessionSource source;
    SessionEventPoster poster(source, [&] { return QList<QObject*>{&window}; });
    ASSERT_TRUE(poster.start());

    // Both reports are queued before any event is processed. The unlock comes first in the script,
    // yet the window must see the suspend first, so it cannot simply be appended to the queue.
    source.play({platform::session::ESessionEvent_Unlock, platform::session::ESessionEvent_Suspend});
    QCoreApplication::processEvents();
    EXPECT_EQ(window.types, (std::vector<int>{SuspendEvent::eventType, SessionUnlockEvent::eventType}));
}

TEST(SessionEvents, ASourceThatCannotReportIsAWarningNotAFailureOfTheProgram)
{
    // A source built with an error text cannot start. start() then returns false instead of
    // throwing, and the caller may carry on without session events.
    ScriptedSessionSource source(QStringLiteral("no system bus"));
    SessionEventPoster poster(source, [] { return QList<QObject*>{}; });
    EXPECT_FALSE(poster.start());
}
