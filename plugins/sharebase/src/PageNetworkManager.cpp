#include "sharebase/PageNetworkManager.h"

#include "sharebase/ShareRequests.h"

#include <QNetworkRequest>
#include <QSslConfiguration>

QNetworkReply* PageNetworkManager::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* outgoingData)
{
    if (request.url().scheme() != QLatin1String("https"))
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    QNetworkRequest trusted(request);
    trusted.setSslConfiguration(ShareRequests::tlsConfiguration());
    return QNetworkAccessManager::createRequest(operation, trusted, outgoingData);
}
