/*
 * Runs LogindSessionSource against a mocked login manager and checks which session events reach
 * the observer. The fixture starts the bus, the mock and one session before each test; the tests
 * then act as the system through its helpers, by sleep signals, property updates and calls on the
 * session. Signals arrive asynchronously, so a test waits for the observer's list to grow before
 * it sends the next one or compares. The inhibitor is checked from both ends: what the source says
 * it holds and what the mock lists.
 */
#include "session/LogindSessionSource.h"
#include "testsupport/Eventually.h"
#include "testsupport/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <gtest/gtest.h>

#include <vector>

#include <unistd.h>

using namespace platform::session;
using testsupport::eventually;

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");

// logind as python3-dbusmock's template plays it, on a private bus that
// stands in for the system bus, with one active session "c1" of this user.
class MockLogind : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the tests
        // need no check of their own for a working mock.
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
        ASSERT_TRUE(m_bus.startTemplate(QStringLiteral("logind"), kLogind))
            << m_bus.errorString().toStdString();
        m_connection = m_bus.connection();
        // The id "c1" given here has to agree with the end of kSessionPath, and the last argument
        // makes the session active from the start.
        const QDBusMessage added = m_bus.callMock(kLogind, kManagerPath, QStringLiteral("AddSession"),
            {QStringLiteral("c1"), QStringLiteral("seat0"), static_cast<uint>(getuid()),
                QStringLiteral("tester"), true});
        ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    }

    // A fatal assertion returns from this helper only: the calling test is marked failed but runs
    // on.
    void callMock(const QString& path, const QString& method, const QVariantList& arguments)
    {
        const QDBusMessage reply = m_bus.callMock(kLogind, path, method, arguments);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    void prepareForSleep(bool sleeping)
    {
        const QDBusMessage reply
            = m_bus.emitSignal(kLogind, kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"),
                QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {sleeping});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    void setActive(bool active)
    {
        // The map is wrapped with fromValue so that it travels as a single argument, a dictionary
        // of property names and values.
        callMock(kSessionPath, QStringLiteral("UpdateProperties"),
            {QStringLiteral("org.freedesktop.login1.Session"),
                QVariant::fromValue(QVariantMap{{QStringLiteral("Active"), active}})});
    }

    void callSession(const QString& method)
    {
        const QDBusMessage reply = m_connection.call(QDBusMessage::createMethodCall(
            kLogind, kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), method));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // The "what" fields of the inhibitors the mock holds now.
    int heldInhibitors()
    {
        const QDBusMessage reply = m_connection.call(QDBusMessage::createMethodCall(kLogind, kManagerPath,
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors")));
        // A failed call gives -1, which matches neither the 0 nor the 1 the tests wait for, so it
        // can't pass for "none held".
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return -1;
        // Qt has no ready type for an array of structures, so the list comes as a raw argument
        // that is taken apart by hand; the fields must be read in the order they were sent.
        const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
        int count = 0;
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint user = 0, pid = 0;
            list.beginStructure();
            list >> what >> who >> why >> mode >> user >> pid;
            list.endStructure();
            // Only delay locks on sleep alone count; an inhibitor of another kind or mode leaves
            // the number unchanged.
            if (what == QLatin1String("sleep") && mode == QLatin1String("delay"))
                ++count;
        }
        list.endArray();
        return count;
    }

    testsupport::PrivateBus m_bus;
    // QDBusConnection has no default constructor, so this is a placeholder until SetUp assigns the
    // private bus's connection.
    QDBusConnection m_connection{QString()};
};

} // namespace

TEST_F(MockLogind, SleepIsDelayedUntilTheObserverHeardOfIt)
{
    LogindSessionSource source(m_connection, QStringLiteral("c1"));
    std::vector<ESessionEvent> seen;
    ASSERT_TRUE(source.start([&](ESessionEvent event) { seen.push_back(event); }))
        << source.errorString().toStdString();
    EXPECT_TRUE(source.holdsSleepInhibitor());
    EXPECT_TRUE(eventually([&] { return heldInhibitors() == 1; }));

    prepareForSleep(true);
    ASSERT_TRUE(eventually([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.back(), ESessionEvent_Suspend);
    // Checked without waiting: by the time the observer's event is visible here, the source must
    // already have let go of the inhibitor, or sleep would be held up further.
    EXPECT_FALSE(source.holdsSleepInhibitor());
    EXPECT_TRUE(eventually([&] { return heldInhibitors() == 0; })) << "the inhibitor outlived the report";

    // False means the machine woke up. The source has to take a new inhibitor then, or the next
    // sleep would not be delayed.
    prepareForSleep(false);
    ASSERT_TRUE(eventually([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.back(), ESessionEvent_Resume);
    EXPECT_TRUE(source.holdsSleepInhibitor());

    source.stop();
    EXPECT_TRUE(eventually([&] { return heldInhibitors() == 0; }));
}

TEST_F(MockLogind, LockAndActivityOfTheSessionAreReported)
{
    LogindSessionSource source(m_connection, QStringLiteral("c1"));
    std::vector<ESessionEvent> seen;
    ASSERT_TRUE(source.start([&](ESessionEvent event) { seen.push_back(event); }))
        << source.errorString().toStdString();

    callSession(QStringLiteral("Lock"));
    ASSERT_TRUE(eventually([&] { return seen.size() == 1; }));
    callSession(QStringLiteral("Unlock"));
    ASSERT_TRUE(eventually([&] { return seen.size() == 2; }));
    // The session is active already. Were this reported, a log-on would stand third in the list,
    // where the comparison below expects the log-off.
    setActive(true); // no change: nothing to report
    setActive(false);
    ASSERT_TRUE(eventually([&] { return seen.size() == 3; }));
    setActive(true);
    ASSERT_TRUE(eventually([&] { return seen.size() == 4; }));

    EXPECT_EQ(seen,
        (std::vector<ESessionEvent>{
            ESessionEvent_Lock, ESessionEvent_Unlock, ESessionEvent_LogOff, ESessionEvent_LogOn}));

    source.stop();
    callSession(QStringLiteral("Lock"));
    // The condition is watched for a while, since a single check could pass before a late signal
    // arrives.
    EXPECT_TRUE(testsupport::keepsHolding([&] { return seen.size() == 4u; })) << "a stopped source reported";
}

TEST_F(MockLogind, AnUnknownSessionIsAClearError)
{
    LogindSessionSource source(m_connection, QStringLiteral("nosuch"));
    EXPECT_FALSE(source.start([](ESessionEvent) {}));
    EXPECT_FALSE(source.isStarted());
    EXPECT_TRUE(source.errorString().contains(QStringLiteral("nosuch")))
        << source.errorString().toStdString();
}
