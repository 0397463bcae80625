/*
 * Follows session reports such as lock, sleep and user switching from a source through the helper
 * to the windows, where each arrives as an event type of its own, and to the log. The helper posts
 * the events, so a test has to run the event loop before it looks at what a receiver recorded.
 * Most tests play reports on a scripted source; the last one uses the logind source against a
 * mocked service. Receivers are the application's top-level widgets unless a test passes its own
 * list.
 */
#include "shell/session/SystemNotificationHelper.h"

#include "services/session/SessionEvents.h"
#include "session/LogindSessionSource.h"
#include "session/ScriptedSessionSource.h"
#include "support/LogindMock.h"
#include "testsupport/Eventually.h"
#include "testsupport/RecordingAppender.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform::session;
using namespace pb_utilities;

namespace {

// Remembers the program's own events it receives, in delivery order.
template <typename Base> class Recorder : public Base {
public:
    using Base::Base;
    bool event(QEvent* event) override
    {
        // Types from QEvent::User upwards belong to the application. Qt's own events, such as
        // polish or show, lie below and would spoil the comparison of whole lists.
        if (event->type() >= QEvent::User)
            types.push_back(event->type());
        return Base::event(event);
    }
    std::vector<int> types;
};

using RecordingWindow = Recorder<QWidget>;
using RecordingReceiver = Recorder<QObject>;

// A helper on a scripted source that the test plays.
struct ScriptedHelper {
    explicit ScriptedHelper(SystemNotificationHelper::Receivers receivers = {})
    {
        // The plain pointer is taken before ownership moves into the helper. It is valid only
        // while the helper lives.
        auto owned = std::make_unique<ScriptedSessionSource>();
        source = owned.get();
        helper = std::make_unique<SystemNotificationHelper>(std::move(owned), std::move(receivers));
    }
    ScriptedSessionSource* source;
    std::unique_ptr<SystemNotificationHelper> helper;
};

} // namespace

TEST(SystemNotificationHelper, EachReportIsLoggedAndReachesEveryTopLevelWindowAsItsOwnEvent)
{
    struct Case {
        ESessionEvent event;
        int type;
        const char* line;
    };
    const Case cases[] = {
        {ESessionEvent_Lock, SessionLockEvent::eventType, "SCREEN_IS_LOCKED"},
        {ESessionEvent_Unlock, SessionUnlockEvent::eventType, "SCREEN_IS_UNLOCKED"},
        {ESessionEvent_LogOff, LogOffEvent::eventType, "WTS_CONSOLE_DISCONNECT"},
        {ESessionEvent_LogOn, LogOnEvent::eventType, "WTS_CONSOLE_CONNECT"},
        {ESessionEvent_Suspend, SuspendEvent::eventType, "SYSTEM_WILL_SLEEP"},
        {ESessionEvent_Resume, ResumeEvent::eventType, "SYSTEM_HAS_POWERED_ON"},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so the log holds just the one line of this report.
        testsupport::RecordedLogger log("Ui.Demo");
        // The windows are never shown; a widget without a parent counts as top-level even while
        // hidden.
        RecordingWindow first, second, third;
        ScriptedHelper scripted; // the top-level widgets of the application
        ASSERT_TRUE(scripted.helper->isObserving());
        scripted.source->play(c.event);
        QCoreApplication::processEvents();
        for (RecordingWindow* window : {&first, &second, &third})
            EXPECT_EQ(window->types, std::vector<int>{c.type}) << c.line;
        EXPECT_EQ(log.infos(), std::vector<std::string>{c.line});
    }
}

TEST(SystemNotificationHelper, WithoutWindowsAReportIsOnlyLogged)
{
    // A widget left over from another test would receive the event and make this case meaningless.
    ASSERT_TRUE(QApplication::topLevelWidgets().isEmpty());
    testsupport::RecordedLogger log("Ui.Demo");
    ScriptedHelper scripted;
    scripted.source->play(ESessionEvent_Lock);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.infos(), std::vector<std::string>{"SCREEN_IS_LOCKED"});
}

TEST(SystemNotificationHelper, LockAndUserSwitchingOvertakeAWakeUpStillWaiting)
{
    RecordingReceiver window;
    ScriptedHelper scripted([&] { return QList<QObject*>{&window}; });
    // All three are posted before the loop runs. Resume was played first but has the lower
    // priority and arrives last, while lock and log-off keep the order in which they were played.
    scripted.source->play({ESessionEvent_Resume, ESessionEvent_Lock, ESessionEvent_LogOff});
    QCoreApplication::processEvents();
    EXPECT_EQ(window.types,
        (std::vector<int>{SessionLockEvent::eventType, LogOffEvent::eventType, ResumeEvent::eventType}));
}

TEST(SystemNotificationHelper, ASourceThatCannotReportLeavesTheProgramRunningWithAWarning)
{
    testsupport::RecordedLogger log("Ui.Demo");
    // A source built with an error text fails to start. The helper must survive this, report that
    // it is not observing and pass the text on in a single warning.
    SystemNotificationHelper helper(std::make_unique<ScriptedSessionSource>(QStringLiteral("no system bus")));
    EXPECT_FALSE(helper.isObserving());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings().front().find("no system bus"), std::string::npos);
}

TEST_F(LogindMock, LockUnlockSleepWakeAndUserSwitchingFromLogindReachTheWindows)
{
    RecordingReceiver window;
    auto helper = std::make_unique<SystemNotificationHelper>(
        std::make_unique<LogindSessionSource>(m_connection, QString::fromLatin1(kSession)),
        [&] { return QList<QObject*>{&window}; });
    ASSERT_TRUE(helper->isObserving());

    // One at a time, so that the priorities do not reorder what is compared.
    const auto expectNext = [&](const std::function<void()>& action, int type) {
        // Remembers the count before the action, as the report travels over the bus and arrives
        // some time later. The wait ends with the first new event, whose type is then compared.
        const size_t before = window.types.size();
        action();
        ASSERT_TRUE(testsupport::eventually([&] { return window.types.size() > before; })) << type;
        EXPECT_EQ(window.types.back(), type);
    };
    expectNext([&] { lockScreen(); }, SessionLockEvent::eventType);
    expectNext([&] { unlockScreen(); }, SessionUnlockEvent::eventType);
    expectNext([&] { prepareForSleep(true); }, SuspendEvent::eventType);
    expectNext([&] { prepareForSleep(false); }, ResumeEvent::eventType);
    // A session that stops being the active one counts as a log-off, and its return as a log-on.
    expectNext([&] { setActive(false); }, LogOffEvent::eventType);
    expectNext([&] { setActive(true); }, LogOnEvent::eventType);
    // Six actions gave six events, so none was delivered twice.
    EXPECT_EQ(window.types.size(), 6u);

    // Once the helper is gone a lock reaches no one. The unlock after it is
    // seen by a second observer, so the lock had time to arrive.
    helper.reset();
    // Declared before the witness, whose callback refers to it, so it is still there when the
    // witness is destroyed.
    bool unlocked = false;
    LogindSessionSource witness(m_connection, QString::fromLatin1(kSession));
    ASSERT_TRUE(
        witness.start([&](ESessionEvent event) { unlocked = unlocked || event == ESessionEvent_Unlock; }));
    lockScreen();
    unlockScreen();
    ASSERT_TRUE(testsupport::eventually([&] { return unlocked; }));
    // Delivers whatever may have been posted by now; without this a stray event would stay in the
    // queue and go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.types.size(), 6u) << "a destroyed helper still posted";
}
