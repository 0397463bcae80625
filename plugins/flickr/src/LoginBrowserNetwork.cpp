/*
 * Gives each request of this network manager the TLS configuration fetched once in the
 * constructor, and logs certificate errors. The handler ignores no error itself; it only passes
 * the list on.
 */
#include "flickr/LoginBrowserNetwork.h"

#include "sharebase/ShareRequests.h"

#include <QNetworkReply>
#include <QNetworkRequest>

LoginBrowserNetwork::LoginBrowserNetwork(QObject* parent)
    : QNetworkAccessManager(parent)
    , m_tls(ShareRequests::tlsConfiguration())
{
    connect(this, &QNetworkAccessManager::sslErrors, this,
        [](QNetworkReply*, const QList<QSslError>& errors) { ShareRequests::logSslErrors(errors); });
}

QNetworkReply* LoginBrowserNetwork::createRequest(
    Operation op, const QNetworkRequest& request, QIODevice* outgoingData)
{
    QNetworkRequest trusted(request);
    trusted.setSslConfiguration(m_tls);
    return QNetworkAccessManager::createRequest(op, trusted, outgoingData);
}
