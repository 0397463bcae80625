// The proxy page against loopback proxies: what Apply makes the
// application's proxy, the connection test's line, and where the password
// goes (and where it never goes).

#include "support/SettingsFixture.h"
#include "testsupport/QtMessages.h"
#include "testsupport/RecordingAppender.h"

#include <QFile>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>

#include <log4cplus/logger.h>

#include <cstdlib>

namespace dialogstest {
namespace {

// Every line logged while it lives: log4cplus events and Qt messages.
class LogCapture {
public:
    // The logger's events come first and the Qt messages after them, so the order of the result
    // says nothing about the order in time.
    std::vector<std::string> linesHolding(const std::string& text) const
    {
        std::vector<std::string> found = m_log.holding(text);
        for (const QString& message : m_messages.messages())
            if (message.toStdString().find(text) != std::string::npos)
                found.push_back(message.toStdString());
        return found;
    }
    // Lets a test show that the capture took something at all, without which an empty search would
    // prove nothing.
    std::size_t size() const { return m_log.size() + std::size_t(m_messages.messages().size()); }

private:
    // log4cplus hands an event up to the root logger from the loggers below it as long as their
    // additivity is on, so listening here covers them too.
    testsupport::RecordedLogger m_log{log4cplus::Logger::getRoot()};
    testsupport::QtMessages m_messages;
};

// The value of a Basic authorization header. Only the pair is encoded, since the member calls bind
// before the plus: for alice and stored-pw it is "Basic " followed by the Base64 of
// "alice:stored-pw".
QByteArray basic(const char* user, const char* password)
{
    return "Basic " + QByteArray(user).append(':').append(password).toBase64();
}

class ProxyPageTest : public SettingsDialogTest {
protected:
    // Qt sends nothing for a loopback address through a proxy: the site goes
    // by a name that resolves nowhere, which only the proxies know.
    ProxyPageTest()
    {
        // The member site is built before this body runs, so its port is known here. As the name
        // cannot be resolved directly, an "OK" line can only come by way of a proxy.
        environment.connectionTestHost = QStringLiteral("connection-test.invalid:%1").arg(site.port());
    }
    ~ProxyPageTest() override
    {
        // The dialog goes while the site still lives, and before the proxy changes under it. The
        // two settings below belong to the whole process and would otherwise reach the next test.
        dialog.reset();
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    QString statusLine() const { return dialog->form().proxy_label_Animation->text(); }
    // Compares the whole line, not its ending. Any other text, such as "Checking...", keeps it
    // waiting until the 20 seconds are over, and then it returns false.
    bool testEndsWith(const QString& text)
    {
        return testsupport::eventually([&] { return statusLine() == text; }, std::chrono::seconds(20));
    }
    // Fills the manual proxy in as a user does.
    void enterManualProxy(
        int protocol, quint16 port, const char* user = nullptr, const char* password = nullptr)
    {
        openPage(4);
        // The manual button has to come before the fields, because their frame is disabled while
        // no proxy is chosen.
        click(ui().proxy_radioButton_ManualSettings);
        choose(ui().proxy_comboBox_protocol, protocol);
        dialogdriver::typeInto(ui().proxy_lineEdit_serverUrl, QStringLiteral("127.0.0.1"));
        ui().proxy_spinBox_portNr->setFocus();
        // The box already holds a number, 80 in a fresh form. With all of it selected the typed
        // digits replace it; otherwise they would join it and make another port or one above
        // 65535.
        ui().proxy_spinBox_portNr->selectAll();
        QTest::keyClicks(ui().proxy_spinBox_portNr, QString::number(port));
        // ASSERT_EQ leaves this helper only, not the test that called it, and it needs a function
        // returning void.
        ASSERT_EQ(ui().proxy_spinBox_portNr->value(), port);
        if (user) {
            // A click toggles the box, so this counts on authentication being off beforehand.
            // Without a user name the box and both fields stay as they are.
            click(ui().proxy_checkBox_useAuth);
            dialogdriver::typeInto(ui().proxy_lineEdit_username, QLatin1String(user));
            dialogdriver::typeInto(ui().proxy_lineEdit_password, QLatin1String(password));
        }
    }
    void apply()
    {
        // A click on a disabled button does nothing. The check makes an edit that did not register
        // show up here and not as a timeout later.
        ASSERT_TRUE(ui().proxy_pushButton_Apply->isEnabled());
        QTest::mouseClick(ui().proxy_pushButton_Apply, Qt::LeftButton);
    }
    static QByteArray settingsFile()
    {
        // A file that cannot be opened gives the same empty array as an empty file, so a search
        // for an absent text means something only once the array is known to hold data.
        QFile file(pb_utilities::ConfigUi().getFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    WebSiteFixture site;
};

TEST_F(ProxyPageTest, ApplySetsAnHttpProxyWithCredentialsAndTheTestGoesThroughIt)
{
    // Listening starts before the password is configured, typed or sent, so the search at the end
    // covers its whole way.
    LogCapture log;
    HttpProxyFixture proxy(QStringLiteral("alice"), QStringLiteral("Secr3t-proxy-pw"));
    show();
    EXPECT_FALSE(ui().proxy_pushButton_Apply->isEnabled()) << "nothing changed yet";
    enterManualProxy(QNetworkProxy::HttpProxy, proxy.port(), "alice", "Secr3t-proxy-pw");
    apply();
    EXPECT_FALSE(ui().proxy_pushButton_Apply->isEnabled());
    // Read straight after the click without waiting: the line and the application's proxy have to
    // be set by the click itself, not by the answer to the connection test.
    EXPECT_EQ(statusLine(), QStringLiteral("Checking..."));
    const QNetworkProxy application = QNetworkProxy::applicationProxy();
    EXPECT_EQ(application.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(application.hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(application.port(), proxy.port());
    EXPECT_EQ(application.user(), QStringLiteral("alice"));
    EXPECT_TRUE(testEndsWith(QStringLiteral("OK"))) << statusLine().toStdString();
    picture("proxy-test-ok.png");
    EXPECT_TRUE(proxy.credentialsSeen().contains(basic("alice", "Secr3t-proxy-pw")));

    // Stored at once, the password in the keyring alone.
    const pb_utilities::ConfigUi stored;
    // The proxy types as these tests store them: 0 is no proxy, 1 the manual one and 2 the
    // system's.
    EXPECT_EQ(stored.proxyType(), 1);
    EXPECT_EQ(stored.proxyServerUrl(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(stored.proxyPortNr(), proxy.port());
    EXPECT_EQ(stored.proxyPassword(), QStringLiteral("Secr3t-proxy-pw"));
    EXPECT_EQ(testKeychain().count(), 1);
    // OK saves once more after Apply, so the file read next has been through both ways of storing.
    clickOk();
    const QByteArray file = settingsFile();
    EXPECT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains("Secr3t-proxy-pw"));
    // Base64 hides nothing, so that form is searched for too. As "alice:" is six bytes, two whole
    // Base64 groups, the encoded pair ends in the same text and would be found as well.
    EXPECT_FALSE(file.contains(QByteArray("Secr3t-proxy-pw").toBase64()));
    EXPECT_GT(log.size(), 0U);
    EXPECT_EQ(log.linesHolding("Secr3t-proxy-pw"), std::vector<std::string>());
}

TEST_F(ProxyPageTest, ApplySetsASocksProxyThatCarriesTheTest)
{
    Socks5ProxyFixture proxy;
    show();
    enterManualProxy(QNetworkProxy::Socks5Proxy, proxy.port());
    apply();
    EXPECT_EQ(statusLine(), QStringLiteral("Checking..."));
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::Socks5Proxy);
    EXPECT_EQ(QNetworkProxy::applicationProxy().port(), proxy.port());
    EXPECT_TRUE(testEndsWith(QStringLiteral("OK"))) << statusLine().toStdString();
    EXPECT_GE(proxy.connections(), 1);
    // The site's name means nothing outside the proxy, so a request here together with a
    // connection there shows which way the page came.
    EXPECT_GE(site.requests(), 1) << "the page came through the proxy";
    // The protocol is stored as Qt's own enum number, 1 for SOCKS 5 and 3 for HTTP. That scale is
    // separate from proxyType, where 1 means the manual proxy.
    EXPECT_EQ(pb_utilities::ConfigUi().proxyProtocol(), int(QNetworkProxy::Socks5Proxy));
}

TEST_F(ProxyPageTest, AProxyOnAClosedPortFailsTheTest)
{
    show();
    enterManualProxy(QNetworkProxy::HttpProxy, closedPort());
    apply();
    // The cause, and what to check, not a bare "An error occurred.".
    EXPECT_TRUE(
        testEndsWith(QStringLiteral("Failed - the connection was refused; check the address and port.")))
        << statusLine().toStdString();
    picture("proxy-test-failed.png");
}

TEST_F(ProxyPageTest, AProxyThatAsksGetsTheStoredCredentialsNotTheTypedOnes)
{
    HttpProxyFixture proxy(QStringLiteral("alice"), QStringLiteral("stored-pw"));
    {
        // Everything is stored before show(), which is when the dialog loads its settings.
        pb_utilities::ConfigUi config;
        config.set(configUi::proxyType, 1);
        config.set(configUi::proxyServerUrl, QStringLiteral("127.0.0.1"));
        config.set(configUi::proxyPortNr, int(proxy.port()));
        config.set(configUi::proxyUseAuth, true);
        config.set(configUi::proxyUsername, QStringLiteral("alice"));
        config.set(configUi::proxyPassword, QStringLiteral("stored-pw"));
    }
    // Has to be set before show(), because opening the dialog starts a connection test without any
    // click on Apply. The held answer leaves time to change the password field while the request
    // is under way.
    proxy.holdFirstAnswer();
    show();
    ASSERT_TRUE(testsupport::eventually([&] { return proxy.holding(); }));
    EXPECT_EQ(ui().proxy_lineEdit_password->text(), QStringLiteral("stored-pw"));
    openPage(4);
    dialogdriver::typeInto(ui().proxy_lineEdit_password, QStringLiteral("typed-pw"));
    proxy.release();
    EXPECT_TRUE(testEndsWith(QStringLiteral("OK"))) << statusLine().toStdString();
    // The list is compared as a whole: one entry with the stored pair, so the typed password was
    // not even tried once.
    EXPECT_EQ(proxy.credentialsSeen(), QList<QByteArray>{basic("alice", "stored-pw")});
}

TEST_F(ProxyPageTest, CredentialsGoOnlyToTheConfiguredProxy)
{
    HttpProxyFixture proxy(QStringLiteral("alice"), QStringLiteral("stored-pw"));
    {
        pb_utilities::ConfigUi config;
        // With type 2 the proxy comes from the system, while the stored name and password remain
        // in the settings and could be sent by mistake.
        config.set(configUi::proxyType, 2);
        config.set(configUi::proxyUseAuth, true);
        config.set(configUi::proxyUsername, QStringLiteral("alice"));
        config.set(configUi::proxyPassword, QStringLiteral("stored-pw"));
    }
    // The system's proxy: one that asks, but was never configured here.
    const QByteArray systemProxy = "http://127.0.0.1:" + QByteArray::number(proxy.port());
    // Qt's system configuration reads this variable on Unix, so it must be in place before show()
    // starts the connection test.
    setenv("http_proxy", systemProxy.constData(), 1);
    show();
    EXPECT_TRUE(testEndsWith(QStringLiteral("Failed - the proxy asks for a valid user name and password.")))
        << statusLine().toStdString();
    // The variable has to last until the status line is final, and it must not reach the next
    // test, as the environment belongs to the process. The EXPECT above does not leave the test,
    // so this runs after a failure too.
    unsetenv("http_proxy");
    // At least one request shows that the proxy was really asked; only then does the empty list of
    // credentials count.
    EXPECT_GE(proxy.requests(), 1);
    EXPECT_EQ(proxy.credentialsSeen(), QList<QByteArray>());
    EXPECT_TRUE(QNetworkProxy::applicationProxy().user().isEmpty());
}

TEST_F(ProxyPageTest, ALockedKeyringKeepsThePasswordOutOfTheFileAndTheLog)
{
    LogCapture log;
    show();
    enterManualProxy(QNetworkProxy::HttpProxy, closedPort(), "alice", "Locked-out-pw");
    // The keyring fails only from here on, after the dialog has loaded and the fields are filled,
    // so the failure falls on the storing.
    testKeychain().setFailure(QStringLiteral("The keyring is locked."));
    // The user is told at once, while the dialog keeps what was typed.
    QString told;
    // Must be armed before apply(), because the box opens during that call and its text is read
    // right after it.
    dialogdriver::whenShown([this] { return dialogdriver::messageBoxOf(dialog.get()); },
        [&](QWidget* box) {
            told = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
    apply();
    // The keyring answers again before anything is read back, so an empty password further down
    // means that none was stored, not that the reading failed.
    testKeychain().setFailure(QString());
    EXPECT_EQ(told,
        QStringLiteral("The proxy password could not be stored: no keyring of the desktop answered. Start or "
                       "unlock the keyring, then enter the password again."));
    EXPECT_EQ(ui().proxy_lineEdit_password->text(), QStringLiteral("Locked-out-pw"));
    EXPECT_TRUE(
        testEndsWith(QStringLiteral("Failed - the connection was refused; check the address and port.")))
        << statusLine().toStdString();
    const pb_utilities::ConfigUi stored;
    EXPECT_EQ(stored.proxyType(), 1) << "the rest is stored";
    EXPECT_EQ(stored.proxyUsername(), QStringLiteral("alice"));
    EXPECT_TRUE(stored.proxyPassword().isEmpty());
    EXPECT_FALSE(settingsFile().contains("Locked-out-pw"));
    // The log names the setting but not its value. Finding the name also shows that the capture
    // works, which gives the empty search below its weight.
    EXPECT_FALSE(log.linesHolding("proxyPassword").empty()) << "the failure is logged";
    EXPECT_EQ(log.linesHolding("Locked-out-pw"), std::vector<std::string>());
}

TEST_F(ProxyPageTest, NoProxyEmptiesTheCredentials)
{
    {
        pb_utilities::ConfigUi config;
        config.set(configUi::proxyType, 1);
        config.set(configUi::proxyServerUrl, QStringLiteral("127.0.0.1"));
        config.set(configUi::proxyPortNr, int(closedPort()));
        config.set(configUi::proxyUseAuth, true);
        config.set(configUi::proxyUsername, QStringLiteral("alice"));
        config.set(configUi::proxyPassword, QStringLiteral("old-pw"));
    }
    show();
    openPage(4);
    EXPECT_TRUE(ui().proxy_frame_ManualSettings->isEnabled());
    // The click alone empties the fields and disables the frame, before anything is saved.
    click(ui().proxy_radioButton_NoProxy);
    EXPECT_FALSE(ui().proxy_checkBox_useAuth->isChecked());
    EXPECT_TRUE(ui().proxy_lineEdit_username->text().isEmpty());
    EXPECT_TRUE(ui().proxy_lineEdit_password->text().isEmpty());
    EXPECT_FALSE(ui().proxy_frame_ManualSettings->isEnabled());
    EXPECT_TRUE(ui().proxy_pushButton_Apply->isEnabled());
    // Apply is not pressed here: OK by itself has to store the change and set the application's
    // proxy.
    clickOk();
    const pb_utilities::ConfigUi stored;
    EXPECT_EQ(stored.proxyType(), 0);
    EXPECT_FALSE(stored.proxyUseAuth());
    EXPECT_TRUE(stored.proxyUsername().isEmpty());
    EXPECT_TRUE(stored.proxyPassword().isEmpty());
    // The entry itself must be gone from the keyring; one left behind with an empty password would
    // still count as 1.
    EXPECT_EQ(testKeychain().count(), 0);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
}

} // namespace
} // namespace dialogstest
