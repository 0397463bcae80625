#include "sharebase/ShareRequests.h"

#include "sharebase/ImageReducer.h"
#include "sharebase/MultipartBody.h"
#include "sharebase/ShareStore.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QtDebug>

ShareRequests::ShareRequests(QObject* parent)
    : QObject(parent)
    , m_networkManager(new QNetworkAccessManager(this))
{
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &ShareRequests::requestFinished);
    connect(m_networkManager, &QNetworkAccessManager::sslErrors, this,
        [](QNetworkReply*, const QList<QSslError>& errors) { logSslErrors(errors); });
}

ShareRequests::~ShareRequests() = default;

QString ShareRequests::probe(const QString& host, quint16 port, int waitMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (socket.waitForConnected(waitMs)) {
        qDebug() << "internet connection is ok";
        return QString();
    }
    QString error = socket.errorString().isEmpty() ? QStringLiteral("no connection") : socket.errorString();
    qWarning() << "QTcpSocket error:" << error;
    return error;
}

QString ShareRequests::loggable(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

QSslConfiguration ShareRequests::tlsConfiguration()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QByteArray extra
        = ShareStore::openMachine()->value(QStringLiteral("trustedCertificates")).toString().toLatin1();
    if (!extra.isEmpty()) {
        QList<QSslCertificate> authorities = tls.caCertificates();
        authorities += QSslCertificate::fromData(extra, QSsl::Pem);
        tls.setCaCertificates(authorities);
    }
    return tls;
}

bool ShareRequests::performPostRequest(const QMap<QString, QString>& params, const QString& imageField,
    const QUrl& url, const QMap<QString, QString>* headers, QImage& image, int maxImageBytes,
    const QString& fileName)
{
    const bool withImage = imageField != POST_REQUEST::noImage;
    m_imageBytes.clear();
    if (withImage) {
        if (image.isNull()) {
            qWarning() << "ShareBase: no image to upload";
            return false;
        }
        if (!ImageReducer::prepareImageForUpload(image, maxImageBytes, m_imageBytes))
            return false;
    }
    const MultipartBody form = MultipartBody::build(params, imageField, m_imageBytes, fileName);
    qDebug() << "size: " << form.body.size();

    QNetworkRequest request(url);
    request.setSslConfiguration(tlsConfiguration());
    request.setRawHeader("Content-Type", form.contentType);
    request.setRawHeader("Host", url.host(QUrl::FullyDecoded).toUtf8());
    request.setHeader(QNetworkRequest::ContentLengthHeader, form.body.size());
    if (headers) {
        for (auto it = headers->constBegin(); it != headers->constEnd(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    m_networkManager->post(request, form.body);
    return true;
}

void ShareRequests::requestFinished(QNetworkReply* reply)
{
    // A finished reply still holds what was sent with it (the whole upload):
    // it goes once every handler of this event has seen it.
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    const int end = body.indexOf('\0');
    const QString text = QString::fromUtf8(end < 0 ? body : body.left(end)).trimmed();
    qDebug() << "Reply is requestFinished:\n" << text.size();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        // The service refused: the user is told, the window stays usable.
        qWarning() << "ShareBase: the service answered" << status << "for" << loggable(reply->url());
        emit serviceError(tr("The service answered with an error (HTTP %1).").arg(status));
        return;
    }
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        // No answer at all (refused, unreachable, TLS handshake refused).
        qWarning() << "ShareBase: request failed for" << loggable(reply->url()) << reply->errorString();
        emit notAccessible();
        return;
    }
    if (text.isEmpty()) {
        qWarning() << "ShareBase::requestFinished -> reply is empty";
        emit notAccessible();
        return;
    }
    m_answering = reply;
    emit replied(text);
    m_answering = nullptr;
}

void ShareRequests::logSslErrors(const QList<QSslError>& errors)
{
    qWarning() << "SSL error occurred.";
    int count = 0;
    for (const QSslError& error : errors) {
        if (error.error() == QSslError::NoError)
            continue;
        ++count;
        qDebug() << error.certificate().issuerInfo(QSslCertificate::CommonName);
        qDebug().noquote() << QStringLiteral("QSslEsssrror #%1: %2 (ID = %3)")
                                  .arg(count)
                                  .arg(error.errorString())
                                  .arg(int(error.error()));
    }
}
