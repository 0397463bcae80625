#include "session/LogindSessionSource.h"
#include "testsupport/TempDir.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <unistd.h>

using namespace platform::session;

namespace {

const char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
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

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "platform_session_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` holds or `limitMs` passed.
bool waitUntil(const std::function<bool()>& done, int limitMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// logind as python3-dbusmock's template plays it, on a private bus that
// stands in for the system bus, with one active session "c1" of this user.
class MockLogind : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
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
        file.write(kBusConfig);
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

        m_connection = QDBusConnection::connectToBus(address, QStringLiteral("qp-logind"));
        ASSERT_TRUE(m_connection.isConnected());
        bool ready = false;
        for (int i = 0; i < 500 && !ready; ++i) {
            ready = m_connection.interface()->isServiceRegistered(kLogind);
            if (!ready)
                QThread::msleep(20);
        }
        ASSERT_TRUE(ready) << "the logind mock did not come up on the private bus";

        QDBusMessage add
            = QDBusMessage::createMethodCall(kLogind, kManagerPath, kMock, QStringLiteral("AddSession"));
        add << QStringLiteral("c1") << QStringLiteral("seat0") << static_cast<uint>(getuid())
            << QStringLiteral("tester") << true;
        ASSERT_EQ(m_connection.call(add).type(), QDBusMessage::ReplyMessage);
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("qp-logind"));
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

    void callMock(const QString& path, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kLogind, path, kMock, method);
        call.setArguments(arguments);
        const QDBusMessage reply = m_connection.call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    void prepareForSleep(bool sleeping)
    {
        callMock(kManagerPath, QStringLiteral("EmitSignal"),
            {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                QStringLiteral("b"), QVariant::fromValue(QVariantList{sleeping})});
    }

    void setActive(bool active)
    {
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
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return -1;
        const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
        int count = 0;
        list.beginArray();
        while (!list.atEnd()) {
            QString what, who, why, mode;
            uint user = 0, pid = 0;
            list.beginStructure();
            list >> what >> who >> why >> mode >> user >> pid;
            list.endStructure();
            if (what == QLatin1String("sleep") && mode == QLatin1String("delay"))
                ++count;
        }
        list.endArray();
        return count;
    }

    testsupport::TempDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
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
    EXPECT_TRUE(waitUntil([&] { return heldInhibitors() == 1; }));

    prepareForSleep(true);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.back(), ESessionEvent_Suspend);
    EXPECT_FALSE(source.holdsSleepInhibitor());
    EXPECT_TRUE(waitUntil([&] { return heldInhibitors() == 0; })) << "the inhibitor outlived the report";

    prepareForSleep(false);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.back(), ESessionEvent_Resume);
    EXPECT_TRUE(source.holdsSleepInhibitor());

    source.stop();
    EXPECT_TRUE(waitUntil([&] { return heldInhibitors() == 0; }));
}

TEST_F(MockLogind, LockAndActivityOfTheSessionAreReported)
{
    LogindSessionSource source(m_connection, QStringLiteral("c1"));
    std::vector<ESessionEvent> seen;
    ASSERT_TRUE(source.start([&](ESessionEvent event) { seen.push_back(event); }))
        << source.errorString().toStdString();

    callSession(QStringLiteral("Lock"));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    callSession(QStringLiteral("Unlock"));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    setActive(true); // no change: nothing to report
    setActive(false);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 3; }));
    setActive(true);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 4; }));

    EXPECT_EQ(seen,
        (std::vector<ESessionEvent>{
            ESessionEvent_Lock, ESessionEvent_Unlock, ESessionEvent_LogOff, ESessionEvent_LogOn}));

    source.stop();
    callSession(QStringLiteral("Lock"));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(seen.size(), 4u) << "a stopped source reported";
}

TEST_F(MockLogind, AnUnknownSessionIsAClearError)
{
    LogindSessionSource source(m_connection, QStringLiteral("nosuch"));
    EXPECT_FALSE(source.start([](ESessionEvent) {}));
    EXPECT_FALSE(source.isStarted());
    EXPECT_TRUE(source.errorString().contains(QStringLiteral("nosuch")))
        << source.errorString().toStdString();
}
