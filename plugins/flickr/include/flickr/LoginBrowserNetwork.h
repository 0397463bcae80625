#pragma once

#include <QNetworkAccessManager>
#include <QSslConfiguration>

// The network of the login browser: every page request carries the share
// extensions' TLS settings (the system's authorities and the trusted ones of
// their settings), as the service calls do.
class LoginBrowserNetwork : public QNetworkAccessManager {
    Q_OBJECT

public:
    explicit LoginBrowserNetwork(QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(
        Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    QSslConfiguration m_tls;
};
