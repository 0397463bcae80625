#pragma once

#include <QNetworkAccessManager>

// The network manager of the login browser: its pages are fetched with the
// same TLS trust as the service requests (the system's authorities and those
// of the machine setting "trustedCertificates"), and their TLS errors are
// logged as the service requests' are.
class PageNetworkManager : public QNetworkAccessManager {
    Q_OBJECT

public:
    explicit PageNetworkManager(QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(
        Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;
};
