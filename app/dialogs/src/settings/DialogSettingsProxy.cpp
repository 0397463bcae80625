// The proxy page: the stored proxy made the application's, its connection
// test, and the proxy part of saving.

#include "dialogs/DialogSettings.h"

#include "DialogsLog.h"
#include "ui_DialogSettings.h"

#include "dialogs/ProxyRule.h"

#include "veneer/ConfigUi.h"
#include "veneer/QLogger.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>

namespace dialogs {

// The entries carry Qt's own proxy type numbers, 3 for HTTP and 1 for SOCKS5, and these are what
// is stored. A stored 1 therefore selects the second entry.
void DialogSettings::fillProxyProtocolCombo()
{
    m_ui->proxy_comboBox_protocol->clear();
    m_ui->proxy_comboBox_protocol->addItem(
        tr("Web-Proxy (HTTP)") + QChar(0x200E), int(QNetworkProxy::HttpProxy));
    m_ui->proxy_comboBox_protocol->addItem(tr("SOCKS-Proxy"), int(QNetworkProxy::Socks5Proxy));
}

void DialogSettings::loadProxySettings()
{
    Ui_DialogSettings& ui = *m_ui;
    // The numbers are those saveProxySettings() writes: 0 for no proxy, 1 for manual settings, 2
    // for the system's. Another number leaves the buttons as they were.
    switch (m_config->proxyType()) {
    case 0:
        ui.proxy_radioButton_NoProxy->setChecked(true);
        ui.proxy_checkBox_useAuth->setChecked(false);
        ui.proxy_lineEdit_password->clear();
        ui.proxy_lineEdit_username->clear();
        break;
    case 1:
        ui.proxy_radioButton_ManualSettings->setChecked(true);
        break;
    case 2:
        ui.proxy_radioButton_UseSystemSettings->setChecked(true);
        break;
    default:
        break;
    }
    ui.proxy_comboBox_protocol->setCurrentIndex(
        ui.proxy_comboBox_protocol->findData(m_config->proxyProtocol()));
    // setText() sends no textEdited, so loading the three text fields marks nothing. The buttons,
    // the port and the boxes do send their signals, and the callers of the load deal with those.
    ui.proxy_lineEdit_serverUrl->setText(m_config->proxyServerUrl());
    ui.proxy_spinBox_portNr->setValue(m_config->proxyPortNr());
    ui.proxy_checkBox_useAuth->setChecked(m_config->proxyUseAuth());
    ui.proxy_lineEdit_username->setText(m_config->proxyUsername());
    ui.proxy_lineEdit_password->setText(m_config->proxyPassword());
}

// Takes the proxy from the stored settings and not from the fields, so new input has to be saved
// before this is called.
void DialogSettings::applyProxySettings()
{
    applyProxyChoice(storedProxyChoice(*m_config));
}

// Returns at once with "Checking..." on the label; proxyReplyFinished() replaces it when the
// request ends.
void DialogSettings::startProxyConnectionTest()
{
    m_ui->proxy_label_Animation->setText(tr("Checking..."));
    QNetworkRequest request(QUrl::fromUserInput(m_environment.connectionTestHost));
    // A redirect is not followed: that an answer came back is all the test needs.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Made on the first test only: the network machinery has no business
    // starting with the main window, which builds this dialog.
    if (!m_networkManager) {
        m_networkManager = new QNetworkAccessManager(this);
        connect(m_networkManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &DialogSettings::slotProxyAuthentificationRequired);
    }
    QNetworkReply* reply = m_networkManager->get(request);
    // The dialog is the context of the connection, so a reply that finishes after the dialog is
    // gone calls nothing.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { proxyReplyFinished(reply); });
}

// Errors with the same remedy share one text. The proxy's own errors are kept apart from those of
// the server behind it, because they point to different settings; whatever is not listed gets the
// general text.
QString DialogSettings::proxyTestFailure(QNetworkReply::NetworkError error)
{
    // The user is told the cause, so that the setting to mend is plain.
    switch (error) {
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return tr("the proxy refused the connection; check its address and port.");
    case QNetworkReply::ProxyNotFoundError:
        return tr("the proxy was not found; check its address.");
    case QNetworkReply::ProxyTimeoutError:
        return tr("the proxy did not answer in time.");
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return tr("the proxy asks for a valid user name and password.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        return tr("the connection was refused; check the address and port.");
    case QNetworkReply::HostNotFoundError:
        return tr("the server was not found; check the network connection.");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return tr("no answer in time.");
    case QNetworkReply::SslHandshakeFailedError:
        return tr("the secure connection failed.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return tr("the network is not available.");
    default:
        return tr("An error occurred.");
    }
}

void DialogSettings::proxyReplyFinished(QNetworkReply* reply)
{
    if (reply == nullptr) {
        showProxyTestResult(false, tr("Unknown error"));
        return;
    }
    // Deferred, because this runs inside the reply's own finished signal and deleting it here
    // would destroy the sender. The reply stays readable for the rest of the method.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        // The log receives Qt's own error text, while the user sees the wording of
        // proxyTestFailure().
        QLOG_INFO(dialogsLogger()) << reply->errorString();
        showProxyTestResult(false, proxyTestFailure(reply->error()));
        return;
    }
    showProxyTestResult(true, QString());
}

void DialogSettings::showProxyTestResult(bool success, const QString& reason)
{
    // A cause with what to check runs longer than the line: it wraps, never cut.
    m_ui->proxy_label_Animation->setWordWrap(true);
    // The reason is used on failure only, giving for example "Failed - the proxy did not answer in
    // time."
    m_ui->proxy_label_Animation->setText(success ? tr("OK") : tr("Failed - %1").arg(reason));
}

// Called by the network manager while a request waits for credentials. Leaving the authenticator
// unfilled makes the request fail with an authentication error, which then reaches
// proxyReplyFinished().
void DialogSettings::slotProxyAuthentificationRequired(
    const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    const ProxyChoice stored = storedProxyChoice(*m_config);
    QLOG_DEBUG(dialogsLogger()) << "Proxy authentication required!" << m_config->proxyUsername();
    m_ui->proxy_label_Animation->setText(tr("Authentication required! Please enter username and password"));
    // The credentials are for the proxy the user configured; a proxy that
    // merely asks (the system's, or one in between) gets none.
    if (!isConfiguredProxy(stored, proxy)) {
        QLOG_INFO(dialogsLogger()) << "No credentials for the proxy" << proxy.hostName() << proxy.port()
                                   << ": it is not the one configured.";
        return;
    }
    // Taken from the stored settings, so a name or password still being typed is not used before
    // it is saved.
    authenticator->setUser(m_config->proxyUsername());
    authenticator->setPassword(m_config->proxyPassword());
}

// Writes the marked widgets only and remembers in wrote whether anything was stored. However many
// settings changed, the proxy is applied and tested once at the end.
void DialogSettings::saveProxySettings()
{
    Ui_DialogSettings& ui = *m_ui;
    bool wrote = false;
    // One marked button is enough, since the type is read from the state of the whole group and
    // not from the button that changed.
    if (isWidgetChanged(ui.proxy_radioButton_NoProxy)
        || isWidgetChanged(ui.proxy_radioButton_UseSystemSettings)
        || isWidgetChanged(ui.proxy_radioButton_ManualSettings)) {
        int type = 0;
        if (ui.proxy_radioButton_ManualSettings->isChecked()) {
            type = 1;
        } else if (ui.proxy_radioButton_UseSystemSettings->isChecked()) {
            type = 2;
        } else {
            // Without a proxy the credentials are dropped. The fields are emptied before the
            // writes below, which then store the empty values over the old ones.
            ui.proxy_checkBox_useAuth->setChecked(false);
            ui.proxy_lineEdit_username->clear();
            ui.proxy_lineEdit_password->clear();
        }
        setConfigValue(configUi::proxyType, type);
        // Written along with the type, because clear() does not mark the fields: left to the
        // blocks further down, emptied credentials could stay in the settings.
        setConfigValue(configUi::proxyUseAuth, ui.proxy_checkBox_useAuth->isChecked());
        setConfigValue(configUi::proxyPassword, ui.proxy_lineEdit_password->text());
        setConfigValue(configUi::proxyUsername, ui.proxy_lineEdit_username->text());
        wrote = true;
    }
    if (isWidgetChanged(ui.proxy_comboBox_protocol)) {
        setConfigValue(configUi::proxyProtocol, ui.proxy_comboBox_protocol->currentData().toInt());
        wrote = true;
    }
    if (isWidgetChanged(ui.proxy_lineEdit_serverUrl)) {
        setConfigValue(configUi::proxyServerUrl, ui.proxy_lineEdit_serverUrl->text());
        wrote = true;
    }
    if (isWidgetChanged(ui.proxy_spinBox_portNr)) {
        setConfigValue(configUi::proxyPortNr, ui.proxy_spinBox_portNr->value());
        wrote = true;
    }
    if (isWidgetChanged(ui.proxy_checkBox_useAuth)) {
        // Authentication switched off drops the name and password as well, and they are stored
        // here for the same reason as above. With it switched on, what the fields hold is stored.
        if (!ui.proxy_checkBox_useAuth->isChecked()) {
            ui.proxy_lineEdit_username->clear();
            ui.proxy_lineEdit_password->clear();
        }
        setConfigValue(configUi::proxyUseAuth, ui.proxy_checkBox_useAuth->isChecked());
        setConfigValue(configUi::proxyPassword, ui.proxy_lineEdit_password->text());
        setConfigValue(configUi::proxyUsername, ui.proxy_lineEdit_username->text());
        wrote = true;
    }
    // For a name or password edited while the type and the authentication box stayed untouched.
    if (isWidgetChanged(ui.proxy_lineEdit_username)) {
        setConfigValue(configUi::proxyUsername, ui.proxy_lineEdit_username->text());
        wrote = true;
    }
    if (isWidgetChanged(ui.proxy_lineEdit_password)) {
        setConfigValue(configUi::proxyPassword, ui.proxy_lineEdit_password->text());
        wrote = true;
    }
    // Without a change the running proxy is left alone and no new test is started.
    if (!wrote)
        return;
    // Follows the writes, because it reads the stored settings; the test comes after it so that it
    // uses the new proxy.
    applyProxySettings();
    startProxyConnectionTest();
}

// Empties the credentials as soon as the user picks no proxy, so the page shows what saving will
// store. Nothing is written here.
void DialogSettings::on_proxy_radioButton_NoProxy_clicked()
{
    if (!m_ui->proxy_radioButton_NoProxy->isChecked())
        return;
    m_ui->proxy_checkBox_useAuth->setChecked(false);
    m_ui->proxy_lineEdit_username->clear();
    m_ui->proxy_lineEdit_password->clear();
}

// Unticking empties both fields at once, and ticking again does not bring them back. The stored
// values remain until the settings are saved.
void DialogSettings::on_proxy_checkBox_useAuth_clicked()
{
    if (m_ui->proxy_checkBox_useAuth->isChecked())
        return;
    m_ui->proxy_lineEdit_username->clear();
    m_ui->proxy_lineEdit_password->clear();
}

// Takes no argument, so that signals of text fields, boxes, buttons and the port field can all be
// connected to it.
void DialogSettings::enableProxyApplyButton()
{
    m_ui->proxy_pushButton_Apply->setEnabled(true);
}

// Stores the proxy page by itself and leaves the dialog open; marked widgets of other pages are
// not written by saveProxySettings().
void DialogSettings::on_proxy_pushButton_Apply_clicked()
{
    m_ui->proxy_pushButton_Apply->setEnabled(false);
    saveProxySettings();
    reportUnstoredSettings();
}

} // namespace dialogs
