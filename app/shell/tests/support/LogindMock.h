#pragma once

#include "testsupport/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <gtest/gtest.h>

#include <unistd.h>

// logind as python3-dbusmock's template plays it, on the test's private bus
// standing in for the system bus, with one active session "c1" of this
// user. Tests are skipped where dbus-daemon or python3-dbusmock is missing.
class LogindMock : public ::testing::Test {
protected:
    static constexpr const char* kSession = "c1";

    void SetUp() override
    {
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
        ASSERT_TRUE(m_bus.startTemplate(QStringLiteral("logind"), logind()))
            << m_bus.errorString().toStdString();
        m_connection = m_bus.connection();
        expectReply(m_bus.callMock(logind(), managerPath(), QStringLiteral("AddSession"),
            {QString::fromLatin1(kSession), QStringLiteral("seat0"), static_cast<uint>(getuid()),
                QStringLiteral("tester"), true}));
    }

    // As a screen locker does it: the session's Lock and Unlock methods,
    // which make logind emit the signals of the same names.
    void lockScreen() { callSession(QStringLiteral("Lock")); }
    void unlockScreen() { callSession(QStringLiteral("Unlock")); }
    void prepareForSleep(bool sleeping)
    {
        expectReply(
            m_bus.emitSignal(logind(), managerPath(), QStringLiteral("org.freedesktop.login1.Manager"),
                QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {sleeping}));
    }
    void setActive(bool active)
    {
        expectReply(m_bus.callMock(logind(), sessionPath(), QStringLiteral("UpdateProperties"),
            {QStringLiteral("org.freedesktop.login1.Session"),
                QVariant::fromValue(QVariantMap{{QStringLiteral("Active"), active}})}));
    }

    testsupport::PrivateBus m_bus;
    QDBusConnection m_connection{QString()};

private:
    static QString logind() { return QStringLiteral("org.freedesktop.login1"); }
    static QString managerPath() { return QStringLiteral("/org/freedesktop/login1"); }
    static QString sessionPath() { return QStringLiteral("/org/freedesktop/login1/session/c1"); }

    static void expectReply(const QDBusMessage& reply)
    {
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    void callSession(const QString& method)
    {
        expectReply(m_connection.call(QDBusMessage::createMethodCall(
            logind(), sessionPath(), QStringLiteral("org.freedesktop.login1.Session"), method)));
    }
};
