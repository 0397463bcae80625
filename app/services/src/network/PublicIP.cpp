#include "services/network/PublicIP.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace System {

namespace {
const char* const kService = "http://ip.velmor.com";
const char* const kUnknown = "N/A";
} // namespace

PublicIP::PublicIP(QObject* parent)
    : PublicIP(defaultService(), parent)
{
}

PublicIP::PublicIP(const QUrl& service, QObject* parent)
    : QObject(parent)
    , m_service(service)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &PublicIP::downloadFinished);
}

PublicIP::~PublicIP() = default;

QUrl PublicIP::defaultService()
{
    return QUrl(QString::fromLatin1(kService), QUrl::TolerantMode);
}

void PublicIP::startDownload()
{
    m_address = QString();
    m_errorText = QString();
    m_tooLarge = false;

    QNetworkRequest request(m_service);
    request.setTransferTimeout(kStallTimeoutMs);
    m_reply = m_manager.get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this,
        [this](qint64 received, qint64 /*total*/) { watchSize(received); });
}

void PublicIP::watchSize(qint64 received)
{
    // An echo service answers with a few bytes; anything longer is not an
    // answer and is not buffered any further.
    if (received > kMaxAnswerBytes && m_reply && !m_tooLarge) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void PublicIP::downloadFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return; // the answer to an earlier request

    QString failure;
    QString body;
    bool failed = true;
    if (m_tooLarge) {
        failure = QStringLiteral("The answer is longer than %1 bytes").arg(kMaxAnswerBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        failure = reply->errorString();
    } else {
        QByteArray data = reply->read(kMaxAnswerBytes + 1);
        if (data.size() > kMaxAnswerBytes) {
            failure = QStringLiteral("The answer is longer than %1 bytes").arg(kMaxAnswerBytes);
        } else {
            const int end = data.indexOf('\0');
            if (end >= 0)
                data.truncate(end);
            body = QString::fromUtf8(data);
            // The body is handed on as it came; only the check ignores the
            // line end a service may add.
            if (QHostAddress().setAddress(body.trimmed()))
                failed = false;
            else
                failure = QStringLiteral("The answer is not an internet address");
        }
    }

    if (!failed) {
        m_address = body;
    } else {
        m_errorText = failure;
        m_address = QString::fromLatin1(kUnknown);
    }
    m_reply = nullptr;
    emit done();
}

QString PublicIP::fetchPublicIp(int timeoutMs)
{
    return fetchPublicIp(timeoutMs, defaultService());
}

QString PublicIP::fetchPublicIp(int timeoutMs, const QUrl& service)
{
    // Declared in this order so that the object goes first and a pending
    // request is abandoned with its manager.
    QTimer timer;
    QEventLoop loop;
    PublicIP lookup(service);

    connect(&lookup, &PublicIP::done, &loop, &QEventLoop::quit);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeoutMs > 0) {
        timer.setSingleShot(true);
        timer.start(timeoutMs);
    }
    lookup.startDownload();
    loop.exec();

    if (!lookup.address().isEmpty() && lookup.errorText().isNull())
        return lookup.address();
    return QString::fromLatin1(kUnknown);
}

} // namespace System
