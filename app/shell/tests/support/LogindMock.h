#pragma once

#include "testsupport/TempDir.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

// logind as python3-dbusmock's template plays it, on a private bus of the
// test that stands in for the system bus, with one active session "c1" of
// this user. Tests are skipped where dbus-daemon or python3-dbusmock is
// missing.
class LogindMock : public ::testing::Test {
protected:
    static constexpr const char* kSession = "c1";

    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString python = QStringLiteral("/usr/bin/python3");
        if (daemon.isEmpty() || !QFileInfo(python).isExecutable())
            GTEST_SKIP() << "dbus-daemon or Debian's python3 is not installed";
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";

        const QString config = QString::fromStdString((m_dir / "bus.conf").string());
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(busConfig());
        file.close();
        m_bus.start(daemon,
            {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus.waitForStarted(5000));
        ASSERT_TRUE(m_bus.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(m_bus.readLine().trimmed());
        ASSERT_FALSE(address.isEmpty());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        m_mock.setProcessEnvironment(environment);
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start(python,
            {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                QStringLiteral("logind")});
        ASSERT_TRUE(m_mock.waitForStarted(5000));

        m_connection = QDBusConnection::connectToBus(address, connectionName());
        ASSERT_TRUE(m_connection.isConnected());
        ASSERT_TRUE(
            waitUntil([this] { return m_connection.interface()->isServiceRegistered(logind()); }, 10000))
            << "the logind mock did not come up on the private bus";

        callMock(managerPath(), QStringLiteral("AddSession"),
            {QString::fromLatin1(kSession), QStringLiteral("seat0"), static_cast<uint>(getuid()),
                QStringLiteral("tester"), true});
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(connectionName());
        for (QProcess* process : {&m_mock, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) {
                    process->kill();
                    process->waitForFinished(3000);
                }
            }
        }
    }

    // Runs the event loop until `done` holds or `limitMs` passed.
    static bool waitUntil(const std::function<bool()>& done, int limitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return done();
    }

    // As a screen locker does it: the session's Lock and Unlock methods,
    // which make logind emit the signals of the same names.
    void lockScreen() { callSession(QStringLiteral("Lock")); }
    void unlockScreen() { callSession(QStringLiteral("Unlock")); }
    void prepareForSleep(bool sleeping)
    {
        callMock(managerPath(), QStringLiteral("EmitSignal"),
            {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                QStringLiteral("b"), QVariant::fromValue(QVariantList{sleeping})});
    }
    void setActive(bool active)
    {
        callMock(sessionPath(), QStringLiteral("UpdateProperties"),
            {QStringLiteral("org.freedesktop.login1.Session"),
                QVariant::fromValue(QVariantMap{{QStringLiteral("Active"), active}})});
    }

    QDBusConnection m_connection{QString()};

private:
    static QString logind() { return QStringLiteral("org.freedesktop.login1"); }
    static QString managerPath() { return QStringLiteral("/org/freedesktop/login1"); }
    static QString sessionPath() { return QStringLiteral("/org/freedesktop/login1/session/c1"); }
    static QString connectionName() { return QStringLiteral("qp-shell-logind"); }

    static QByteArray busConfig()
    {
        return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    }

    // The mock's own methods; a failing call fails the test.
    void callMock(const QString& path, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            logind(), path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
        call.setArguments(arguments);
        const QDBusMessage reply = m_connection.call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    void callSession(const QString& method)
    {
        const QDBusMessage reply = m_connection.call(QDBusMessage::createMethodCall(
            logind(), sessionPath(), QStringLiteral("org.freedesktop.login1.Session"), method));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    testsupport::TempDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
};
