#include "keychain/DesktopKeychain.h"
#include "testsupport/TempDir.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace platform::keychain;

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

// A private session bus with a freshly unlocked GNOME keyring on it, inside a
// temporary home, for the length of a test. The real desktop keyring is never
// reached.
class PrivateKeyring : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString bus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (bus.isEmpty() || keyring.isEmpty())
            GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon is not installed";

        // A bus of our own that activates no services: the only keyring on
        // it is the one started below.
        const QString config = QString::fromStdString((m_home.home() / "bus.conf").string());
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kBusConfig);
        file.close();
        m_bus.start(bus,
            {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus.waitForStarted(5000));
        ASSERT_TRUE(m_bus.waitForReadyRead(5000));
        const QByteArray address = m_bus.readLine().trimmed();
        ASSERT_FALSE(address.isEmpty());
        m_previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        m_keyring.setProcessChannelMode(QProcess::MergedChannels);
        m_keyring.start(keyring,
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                QStringLiteral("--components=secrets")});
        ASSERT_TRUE(m_keyring.waitForStarted(5000));
        // The password of the new login keyring, on standard input.
        m_keyring.write("qp-test-password");
        ASSERT_TRUE(m_keyring.waitForBytesWritten(5000));
        m_keyring.closeWriteChannel();
        // Ready once it owns the Secret Service's name on the bus.
        QDBusConnection connection
            = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("qp-keyring"));
        bool ready = false;
        for (int i = 0; i < 250 && !ready; ++i) {
            ready = connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
            if (!ready)
                QThread::msleep(20);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("qp-keyring"));
        ASSERT_TRUE(ready) << "the keyring did not come up on the private bus";
    }

    void TearDown() override
    {
        for (QProcess* process : {&m_keyring, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) {
                    process->kill();
                    process->waitForFinished(3000);
                }
            }
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress);
    }

    testsupport::TempHome m_home;
    QProcess m_bus;
    QProcess m_keyring;
    QByteArray m_previousAddress;
};

} // namespace

TEST_F(PrivateKeyring, SecretsGoInComeBackAndLeave)
{
    DesktopKeychain keychain(std::chrono::seconds(20));
    const QString service = QStringLiteral("Velmor/Quillpad.Settings");
    const QString key = QStringLiteral("Ui/proxyPassword");

    const Result written = keychain.write(service, key, QStringLiteral("s3cret"));
    ASSERT_TRUE(written.ok()) << written.error.toStdString();
    const Result read = keychain.read(service, key);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.secret, QStringLiteral("s3cret"));
    EXPECT_EQ(
        keychain.read(QStringLiteral("Velmor/PebbleCord.Settings"), key).status, Result::EStatus_NotFound);

    EXPECT_TRUE(keychain.remove(service, key).ok());
    EXPECT_EQ(keychain.read(service, key).status, Result::EStatus_NotFound);
}
