/*
 * Runs mock D-Bus services on message buses that belong to the test. The fixture starts one bus
 * for each test; a test then puts a template's service on it and asks the bus itself which names
 * are registered. When a step fails, errorString() of the same bus gives the reason.
 */
#include "testsupport/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

using testsupport::PrivateBus;

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");

class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running, so no test meets a bus that was
        // not started.
        if (const QString missing = PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
    }
    PrivateBus m_bus;
};

} // namespace

TEST_F(PrivateBusTest, ATemplateServesOnThePrivateBusOnly)
{
    ASSERT_TRUE(m_bus.startTemplate(QStringLiteral("logind"), kLogind)) << m_bus.errorString().toStdString();
    EXPECT_TRUE(m_bus.connection().interface()->isServiceRegistered(kLogind).value());

    // The argument types count: 1000u goes out as an unsigned 32-bit integer, which D-Bus tells
    // apart from a signed one.
    const QDBusMessage added
        = m_bus.callMock(kLogind, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("AddSession"),
            {QStringLiteral("c9"), QStringLiteral("seat0"), 1000u, QStringLiteral("tester"), true});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    EXPECT_EQ(added.arguments().value(0).toString(), QStringLiteral("/org/freedesktop/login1/session/c9"));
}

TEST_F(PrivateBusTest, TwoBusesAreApart)
{
    PrivateBus other;
    ASSERT_TRUE(other.start()) << other.errorString().toStdString();
    EXPECT_NE(other.address(), m_bus.address());
    ASSERT_TRUE(m_bus.startTemplate(QStringLiteral("logind"), kLogind)) << m_bus.errorString().toStdString();
    // Both buses run at this point, so a name leaking from one to the other would show here.
    EXPECT_FALSE(other.connection().interface()->isServiceRegistered(kLogind).value());
}

TEST_F(PrivateBusTest, AnUnknownTemplateIsAClearError)
{
    EXPECT_FALSE(m_bus.startTemplate(QStringLiteral("no-such-template"), QStringLiteral("org.example.None")));
    EXPECT_TRUE(m_bus.errorString().contains(QStringLiteral("no-such-template")))
        << m_bus.errorString().toStdString();
}
