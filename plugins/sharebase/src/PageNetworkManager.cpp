#include "sharebase/PageNetworkManager.h"

#include "sharebase/ShareRequests.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

PageNetworkManager::PageNetworkManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::sslErrors, this,
        [](QNetworkReply*, const QList<QSslError>& errors) { ShareRequests::logSslErrors(errors); });
}

QNetworkReply* PageNetworkManager::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* outgoingData)
{
    if (request.url().scheme() != QLatin1String("https"))
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    QNetworkRequest trusted(request);
    trusted.setSslConfiguration(ShareRequests::tlsConfiguration());
    return QNetworkAccessManager::createRequest(operation, trusted, outgoingData);
}
