/*
 * Turns the user's proxy choice into Qt's application-wide proxy setting. storedProxyChoice reads
 * the choice from the configuration, decideProxy works out the proxy without side effects, and
 * applyProxyChoice installs it. Type 1 is a manually entered proxy, type 2 the system's, and any
 * other number means no proxy.
 */
#include "dialogs/ProxyRule.h"

#include "veneer/ConfigUi.h"

#include <QNetworkProxyFactory>

namespace dialogs {

ProxyDecision decideProxy(const ProxyChoice& choice)
{
    ProxyDecision decision;
    switch (choice.type) {
    case 2:
        decision.proxy = QNetworkProxy();
        decision.useSystemConfiguration = true;
        break;
    case 1: {
        const bool known = choice.protocol >= QNetworkProxy::DefaultProxy
            && choice.protocol <= QNetworkProxy::FtpCachingProxy;
        // Out-of-range numbers are replaced before the casts: protocol 9 becomes HttpProxy, and
        // port 70000 becomes 0 instead of wrapping to 4464.
        decision.proxy = QNetworkProxy(
            known ? static_cast<QNetworkProxy::ProxyType>(choice.protocol) : QNetworkProxy::HttpProxy,
            choice.host, static_cast<quint16>(choice.port > 0 && choice.port <= 65535 ? choice.port : 0));
        if (choice.useAuth) {
            decision.proxy.setUser(choice.user);
            decision.proxy.setPassword(choice.password);
        }
        break;
    }
    default:
        decision.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
        break;
    }
    return decision;
}

ProxyChoice storedProxyChoice(const pb_utilities::ConfigUi& config)
{
    ProxyChoice choice;
    choice.type = config.proxyType();
    if (choice.type != 1)
        return choice;
    choice.protocol = config.proxyProtocol();
    choice.host = config.proxyServerUrl();
    choice.port = config.proxyPortNr();
    choice.useAuth = config.proxyUseAuth();
    if (choice.useAuth) {
        choice.user = config.proxyUsername();
        choice.password = config.proxyPassword();
    }
    return choice;
}

void applyProxyChoice(const ProxyChoice& choice)
{
    const ProxyDecision decision = decideProxy(choice);
    if (decision.useSystemConfiguration) {
        // Setting an application proxy turns Qt's use of the system proxies off, so the system
        // switch has to come last here.
        QNetworkProxy::setApplicationProxy(decision.proxy);
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    } else {
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(decision.proxy);
    }
}

bool isConfiguredProxy(const ProxyChoice& choice, const QNetworkProxy& asking)
{
    if (choice.type != 1)
        return false;
    // Compares against the decided proxy, so the port replacement in decideProxy applies here too;
    // the host ignores case.
    const ProxyDecision configured = decideProxy(choice);
    return asking.hostName().compare(configured.proxy.hostName(), Qt::CaseInsensitive) == 0
        && asking.port() == configured.proxy.port();
}

} // namespace dialogs
