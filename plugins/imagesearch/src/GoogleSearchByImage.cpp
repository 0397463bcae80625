/*
 * Posts a scan to an image search service as a multipart form written by hand, and opens the
 * result page in the browser. execute reads the upload address, builds the body, starts the
 * request and returns without waiting. When the request ends, replyFinished takes over: it looks
 * for a link with resultLink and opens it, or tells the user what failed through signalShowMsg.
 * Settings and extra certificates are read again for each upload, so a change takes effect without
 * a restart.
 */
#include "imagesearch/GoogleSearchByImage.h"

#include "handoff/CommandRunner.h"
#include "logbook/Definitions.h"
#include "logbook/xLog.h"
#include "settings/TypedSettings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTextStream>

// The Content-Type header and the body must use the same boundary. The values sent are Base64,
// numbers or short fixed texts without line breaks, so none can contain a delimiter line.
const QByteArray GoogleSearchByImage::s_boundary
    = QByteArrayLiteral("----WebKitFormBoundary99xDDqDTfFTMdkso");

namespace {

constexpr const char kLogName[] = "AppGoogleSearchByImage";
constexpr const char kUploadKey[] = "UPLOAD_ADDRESS";
constexpr const char kDefaultUpload[] = "https://www.google.com/searchbyimage/upload";
// Extra authorities (PEM) trusted for the service, from the machine's store.
constexpr const char kTrustedKey[] = "TRUSTED_CERTIFICATES";

// The caller picks the scope: the upload address comes from the user's store, the extra
// certificates from the system's.
std::unique_ptr<QSettings> openSettings(QSettings::Scope scope)
{
    return platform::settings::openStore(scope, QString::fromUtf8(Definitions::applicationName_VevoVu),
        QStringLiteral("extensions/GoogleSearchByImage"));
}

QSslConfiguration tlsConfiguration()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QByteArray extra
        = openSettings(QSettings::SystemScope)->value(QLatin1String(kTrustedKey)).toByteArray();
    // The extra certificates join the default ones instead of replacing them. The result is set on
    // one request only, so the process-wide default configuration stays as it was.
    if (!extra.isEmpty())
        tls.setCaCertificates(tls.caCertificates() + QSslCertificate::fromData(extra, QSsl::Pem));
    return tls;
}

// Adds one form field: delimiter line, header, empty line, value. The name "num" with the value
// "10" ends in an empty line, then 10 and a line break. Both are written unescaped, so a name must
// hold no quote and a value no delimiter.
void appendPart(QByteArray& body, const QByteArray& name, const QByteArray& value)
{
    body += "--" + GoogleSearchByImage::s_boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
    body += value + "\r\n";
}

} // namespace

GoogleSearchByImage::GoogleSearchByImage(const QString& name, const QString& id)
    : PluginBase<PluginNotThreaded>(name, id)
    , m_network(new QNetworkAccessManager(this))
{
    *xLog::debug(QLatin1String(kLogName)).stream() << "GoogleSearchByImage created";
    // The signals are taken from the manager, not from each reply, so one connection serves all
    // uploads. The manager is a child of this object and is deleted with it.
    connect(m_network, &QNetworkAccessManager::finished, this, &GoogleSearchByImage::replyFinished);
    connect(m_network, &QNetworkAccessManager::sslErrors, this, &GoogleSearchByImage::sslErrors);
}

GoogleSearchByImage::~GoogleSearchByImage() = default;

QUrl GoogleSearchByImage::uploadAddress()
{
    return QUrl(openSettings(QSettings::UserScope)
                    ->value(QLatin1String(kUploadKey), QString::fromLatin1(kDefaultUpload))
                    .toString());
}

void GoogleSearchByImage::getImageBase64(const QImage& inImage, QString& encoded) const
{
    // A null image is logged but not refused: save writes nothing, and the encoded text comes out
    // empty.
    if (inImage.isNull())
        qWarning() << "inImage.isNull";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    inImage.save(&buffer, "JPEG");
    encoded = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

QByteArray GoogleSearchByImage::buildBody(const QImage& image) const
{
    QString encoded;
    getImageBase64(image, encoded);
    QByteArray body;
    appendPart(body, "image_url", QByteArray());
    // This part is written out because it needs a file name and a content type, which appendPart
    // does not give. Its content is empty: two line breaks end the headers and the third ends the
    // part. The scan itself travels in image_content.
    body += "--" + s_boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"encoded_image\"; filename=\"\"\r\n";
    body += "Content-Type: application/octet-stream\r\n\r\n\r\n";
    appendPart(body, "image_content", encoded.toLatin1());
    appendPart(body, "num", "10");
    appendPart(body, "hl", "en");
    // Height first, then width: a scan 800 wide and 600 high sends 600 and 800.
    appendPart(body, "bih", QByteArray::number(image.height()));
    appendPart(body, "biw", QByteArray::number(image.width()));
    // The two dashes after the boundary mark the end of the form; without them the receiver would
    // expect another part.
    body += "--" + s_boundary + "--\r\n";
    return body;
}

void GoogleSearchByImage::execute(const QImage& image)
{
    const QUrl address = uploadAddress();
    // Tested before the scan is encoded, so a refused address costs no work. QUrl keeps the scheme
    // in lower case, so capitals in the setting make no difference.
    if (address.scheme() != QLatin1String("https")) {
        *xLog::warning(QLatin1String(kLogName)).stream()
            << "The upload address is not https; nothing is sent";
        return;
    }
    const QByteArray body = buildBody(image);
    QNetworkRequest request(address);
    request.setSslConfiguration(tlsConfiguration());
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + s_boundary);
    request.setRawHeader("Host", address.authority().toUtf8());
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    *xLog::debug(QLatin1String(kLogName)).stream()
        << "upload to " << address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    // post only starts the transfer. The manager keeps its own reference to the implicitly shared
    // bytes, so the local body may go out of scope.
    m_network->post(request, body);
}

QUrl GoogleSearchByImage::resultLink(const QByteArray& reply, const QUrl& service)
{
    // Only the bytes before the first zero byte are searched; without one, indexOf gives -1 and
    // the whole reply is used.
    const int end = reply.indexOf('\0');
    const QString text = QString::fromUtf8(end < 0 ? reply : reply.left(end));
    // The capture must be followed by a double quote, as in an HTML attribute, and cannot run
    // across white space.
    static const QRegularExpression link(QStringLiteral("(https://\\S+)\""));
    auto matches = link.globalMatch(text);
    while (matches.hasNext()) {
        // Strict parsing makes a malformed link invalid instead of repairing it. The port must
        // match as written: port() is -1 when none is named, so a link that spells out 443 does
        // not match a service address without a port. A rejected candidate only moves the search
        // to the next one.
        QUrl candidate(matches.next().captured(1), QUrl::StrictMode);
        // Only the service's own pages: a reply cannot send the browser elsewhere.
        if (candidate.isValid() && candidate.host() == service.host() && candidate.port() == service.port())
            return candidate;
    }
    return QUrl();
}

void GoogleSearchByImage::replyFinished(QNetworkReply* reply)
{
    // The reply must not be deleted inside a slot of its own finished signal. Scheduling it first
    // covers the early returns below, and the reply stays usable until control is back in the
    // event loop.
    reply->deleteLater();
    // The user waits for a result page: each way it does not come is told
    // in the program's window. The scan stays there to search again.
    if (reply->error() != QNetworkReply::NoError) {
        *xLog::warning(QLatin1String(kLogName)).stream() << "upload failed: " << reply->errorString();
        emit signalShowMsg(QCoreApplication::translate("GoogleSearchByImage",
            "The image search failed: the scan could not be sent to the service. Check your internet "
            "connection, then try again."));
        return;
    }
    // Links are checked against the address this request was made for, even if the setting has
    // changed since.
    const QUrl link = resultLink(reply->readAll(), reply->request().url());
    if (link.isEmpty()) {
        *xLog::warning(QLatin1String(kLogName)).stream() << "The reply holds no result page.";
        emit signalShowMsg(QCoreApplication::translate("GoogleSearchByImage",
            "The image search failed: the service sent no result page. Try again later."));
        return;
    }
    *xLog::debug(QLatin1String(kLogName)).stream()
        << "result page " << link.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!handoff::CommandRunner::instance().openUrl(link))
        emit signalShowMsg(QCoreApplication::translate("GoogleSearchByImage",
            "The search result could not be shown: no web browser could be started. Choose a default web "
            "browser in your desktop's settings, then try again."));
}

// Only logs. Because ignoreSslErrors is not called, Qt ends the request with an error, and
// replyFinished then gives the user the message.
void GoogleSearchByImage::sslErrors(QNetworkReply*, const QList<QSslError>& inErrors)
{
    // The certificate check stands: the connection is abandoned.
    for (const QSslError& error : inErrors)
        *xLog::warning(QLatin1String(kLogName)).stream()
            << "certificate check failed: " << error.errorString();
}
