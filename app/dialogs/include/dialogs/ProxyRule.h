#pragma once

#include <QNetworkProxy>
#include <QString>

namespace pb_utilities {
class ConfigUi;
}

// The program's network proxy as the user configured it, and the rule that
// turns it into Qt's application-wide proxy. The settings dialog applies it
// when it shows and saves, and the program once at start-up.
namespace dialogs {

struct ProxyChoice {
    int type = 0; // 0 none, 1 given by the user, 2 the system's
    int protocol = QNetworkProxy::HttpProxy;
    QString host;
    int port = 80;
    bool useAuth = false;
    QString user;
    QString password;
};

struct ProxyDecision {
    QNetworkProxy proxy;
    bool useSystemConfiguration = false;
};

ProxyDecision decideProxy(const ProxyChoice& choice);
// The stored choice; the password is read from the keyring only when a
// manual proxy with authentication needs it.
ProxyChoice storedProxyChoice(const pb_utilities::ConfigUi& config);
// Makes the choice the application's proxy.
void applyProxyChoice(const ProxyChoice& choice);
// Whether `asking` is the manual proxy of the choice (host and port), the
// only one that may get the stored credentials.
bool isConfiguredProxy(const ProxyChoice& choice, const QNetworkProxy& asking);

} // namespace dialogs
