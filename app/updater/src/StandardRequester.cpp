#include "updater/StandardRequester.h"

#include "UpdaterLog.h"
#include "updater/UpdaterSettings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace updater {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("StandardRequester", text);
}

const char* const kTimedOut = "updaterTimedOut";

} // namespace

StandardRequester::StandardRequester(QObject* parent)
    : AbstractRequester(parent)
{
}

void StandardRequester::checkForUpdate(const UpdateInfo& info, bool)
{
    m_info = info;
    m_url = QUrl(info.serverUrl());
    QLOG_INFO(requesterLog()) << "Sending post request to" << info.serverUrl();
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        connect(m_manager, &QNetworkAccessManager::finished, this, &StandardRequester::slotProcessReply);
    }
    // Updates travel only over HTTPS, with the peer's certificate and host checked.
    if (m_url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || m_url.host().isEmpty()) {
        QLOG_ERROR(requesterLog()) << "Refusing an update server that is not https:" << info.serverUrl();
        emit error(translated(QT_TRANSLATE_NOOP("StandardRequester", "Network error: %1"))
                       .arg(translated(QT_TRANSLATE_NOOP(
                           "StandardRequester", "The update server address is not an https address."))));
        return;
    }
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setSslConfiguration(updaterTlsConfiguration());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_manager->post(request, m_info.toXml().toUtf8());
    // Armed at the start: a server that stalls ends the check with an error.
    QTimer::singleShot(m_timeoutMs, reply, [reply] {
        reply->setProperty(kTimedOut, true);
        reply->abort();
    });
}

namespace {

// Larger than any package the helper installs: a component declared bigger
// (999,999,999,999,999 bytes once) would only ever fill the disk.
constexpr qint64 kMaxComponentBytes = qint64(4) << 30;

bool sizesArePlausible(const ComponentInfoList& components)
{
    return std::all_of(components.cbegin(), components.cend(), [](const ComponentInfo& component) {
        return component.size() >= 0 && component.size() <= kMaxComponentBytes;
    });
}

} // namespace

void StandardRequester::slotProcessReply(QNetworkReply* rep)
{
    if (!rep)
        return;
    if (rep->property(kTimedOut).toBool()) {
        QLOG_ERROR(requesterLog()) << "The update server did not answer in time.";
        emit error(translated(QT_TRANSLATE_NOOP("StandardRequester", "Network error: %1"))
                       .arg(translated(QT_TRANSLATE_NOOP(
                           "StandardRequester", "The update server did not answer in time."))));
    } else if (rep->error() != QNetworkReply::NoError) {
        emit error(
            translated(QT_TRANSLATE_NOOP("StandardRequester", "Network error: %1")).arg(rep->errorString()));
    } else {
        QByteArray body = rep->readAll();
        const int zero = body.indexOf('\0');
        if (zero >= 0)
            body.truncate(zero);
        const QString text = QString::fromUtf8(body);
        m_info.newUpdate().clear();
        if (m_info.fromXml(text) && sizesArePlausible(m_info.newUpdate())) {
            // Where a component lies and whether it was checked are the
            // downloader's findings, never the server's word.
            for (ComponentInfo& component : m_info.newUpdate()) {
                component.setPath(QString());
                component.setVerified(false);
            }
            if (m_info.newUpdate().isEmpty())
                emit noNewUpdate();
            else
                emit newUpdate(m_info);
        } else {
            // The server's text reaches the user as plain text.
            emit error(translated(QT_TRANSLATE_NOOP("StandardRequester", "invalid server response: %1"))
                           .arg(text.toHtmlEscaped()));
        }
    }
    rep->disconnect();
    rep->deleteLater();
}

} // namespace updater
