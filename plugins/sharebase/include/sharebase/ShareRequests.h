#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;

// The network side of a share window: the check that the service's host
// can be reached, the manager every service request goes through, the
// multipart upload of the scan and the way replies come back. A reply with
// a body reaches replied(); a reply the service marks as failed (HTTP status
// 400 and above) reaches serviceError() with a sentence for the user; an
// empty reply or one that got no answer at all reaches notAccessible().
// Neither whole bodies nor addresses with their queries are logged: they carry
// tokens.
class ShareRequests : public QObject {
    Q_OBJECT

public:
    explicit ShareRequests(QObject* parent = nullptr);
    ~ShareRequests() override;

    // Blocks up to `waitMs` for a TCP connection to the host; the socket
    // error text when there was none, else empty.
    static QString probe(const QString& host, quint16 port, int waitMs);

    QNetworkAccessManager* getNetworkManager() const { return m_networkManager; }

    // Posts the form; the scan (copied into `image`) is reduced under
    // `maxImageBytes` first. False, and nothing sent, when the image stays
    // too large ("image too large") or is empty where an image is needed.
    bool performPostRequest(const QMap<QString, QString>& params, const QString& imageField, const QUrl& url,
        const QMap<QString, QString>* headers, QImage& image, int maxImageBytes, const QString& fileName);

    QByteArray lastImageBytes() const { return m_imageBytes; }
    // The reply whose text replied() is handing over; null outside it. A
    // service dispatches by the request a reply answers, not by its text.
    QNetworkReply* answering() const { return m_answering; }

    // The address as it may be logged: without query, fragment and user.
    static QString loggable(const QUrl& url);
    // The TLS settings of every request: the system's authorities and those
    // of the machine setting "trustedCertificates" (PEM).
    static QSslConfiguration tlsConfiguration();
    // Logs the TLS errors of a reply; they are not ignored, so it fails.
    static void logSslErrors(const QList<QSslError>& errors);

signals:
    void replied(const QString& text);
    void serviceError(const QString& message);
    void notAccessible();

private:
    void requestFinished(QNetworkReply* reply);

    QNetworkAccessManager* m_networkManager;
    QByteArray m_imageBytes;
    QNetworkReply* m_answering = nullptr;
};
