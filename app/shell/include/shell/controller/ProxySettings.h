#pragma once

#include <QNetworkProxy>
#include <QString>

// The program's network proxy as the user configured it.
namespace shell {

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

// Reads the user settings and applies the result to the application.
void applyProxySettings();

} // namespace shell
