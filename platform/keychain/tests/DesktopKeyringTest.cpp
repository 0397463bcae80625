#include "keychain/DesktopKeychain.h"
#include "testsupport/Eventually.h"
#include "testsupport/FreshProcess.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/TempDir.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <chrono>

using namespace platform::keychain;

namespace {

// A freshly unlocked GNOME keyring on a private session bus inside a
// temporary home, for as long as the object lives. The real desktop keyring is never reached.
class PrivateKeyring {
public:
    ~PrivateKeyring()
    {
        if (m_keyring.state() != QProcess::NotRunning) {
            m_keyring.terminate();
            if (!m_keyring.waitForFinished(3000)) {
                m_keyring.kill();
                m_keyring.waitForFinished(3000);
            }
        }
    }

    // Empty when it runs, or why not.
    QString start(const QString& program)
    {
        if (!m_bus.start())
            return m_bus.errorString();
        // The keyring library takes the session bus from the environment.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        m_keyring.setProcessChannelMode(QProcess::MergedChannels);
        m_keyring.start(program,
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000))
            return QStringLiteral("the keyring did not start");
        // The password of the new login keyring, on standard input.
        m_keyring.write("qp-test-password");
        m_keyring.waitForBytesWritten(5000);
        m_keyring.closeWriteChannel();
        // Ready once it owns the Secret Service's name on the bus.
        const bool ready = testsupport::eventually([&] {
            return m_bus.connection()
                .interface()
                ->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
                .value();
        });
        return ready ? QString() : QStringLiteral("the keyring did not come up on the private bus");
    }

private:
    testsupport::TempHome m_home; // where the keyring keeps its files
    testsupport::PrivateBus m_bus;
    QProcess m_keyring;
};

} // namespace

// In a process of its own: the keyring library keeps its session-bus
// connection for the life of the process (and ends the process when that bus
// goes away), and this bus ends with the test.
TEST(DesktopKeyring, SecretsGoInComeBackAndLeave)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (program.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon is not installed";
    QP_IN_FRESH_PROCESS([&] {
        PrivateKeyring keyring;
        const QString failure = keyring.start(program);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

        DesktopKeychain keychain(std::chrono::seconds(20));
        const QString service = QStringLiteral("Velmor/Quillpad.Settings");
        const QString key = QStringLiteral("Ui/proxyPassword");

        const Result written = keychain.write(service, key, QStringLiteral("s3cret"));
        ASSERT_TRUE(written.ok()) << written.error.toStdString();
        const Result read = keychain.read(service, key);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.secret, QStringLiteral("s3cret"));
        EXPECT_EQ(keychain.read(QStringLiteral("Velmor/PebbleCord.Settings"), key).status,
            Result::EStatus_NotFound);

        EXPECT_TRUE(keychain.remove(service, key).ok());
        EXPECT_EQ(keychain.read(service, key).status, Result::EStatus_NotFound);
    });
}
