#pragma once

#include "framework/PluginBase.h"

#include <QList>
#include <QSslError>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The search-by-image extension: run on the GUI thread; posts the scan to
// the image search service and opens the result page its reply names.
// Reports nothing to the host.
class GoogleSearchByImage : public PluginBase<PluginNotThreaded> {
    Q_OBJECT
public:
    GoogleSearchByImage(const QString& name, const QString& id);
    ~GoogleSearchByImage() override;

    void execute(const QImage& image) override;
    void abort() override { }

    // The image's JPEG bytes in the URL-safe Base64 alphabet, padding kept.
    void getImageBase64(const QImage& inImage, QString& encoded) const;
    // The form the service is sent.
    QByteArray buildBody(const QImage& image) const;
    // The service's upload address (a setting).
    static QUrl uploadAddress();
    // The first https link on the service's host that the reply names, or
    // an empty address.
    static QUrl resultLink(const QByteArray& reply, const QUrl& service);

    static const QByteArray s_boundary;

private slots:
    void replyFinished(QNetworkReply* reply);
    void sslErrors(QNetworkReply* inReply, const QList<QSslError>& inErrors);

private:
    QNetworkAccessManager* m_network;
};
