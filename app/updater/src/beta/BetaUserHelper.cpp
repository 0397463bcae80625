#include "updater/BetaUserHelper.h"

#include "updater/SystemInfoHelper.h"
#include "updater/UpdaterSettings.h"

#include "services/sysinfo/SystemInfo.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigUi.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <QWidget>

namespace Ui {

namespace {

const QByteArray kNotAnswered = QByteArrayLiteral("ERROR: Questionnaire not answered");
const QByteArray kOptedOut = QByteArrayLiteral("OK: User has opted out");
const QByteArray kAnswered = QByteArrayLiteral("OK: Questionnaire was answered");
// Enough of an unexpected reply to recognise it; a reply is never logged whole.
const int kLoggedReplyChars = 80;

BetaUserHelper::Timing& timing()
{
    static BetaUserHelper::Timing value;
    return value;
}

std::function<bool(const QUrl&)>& urlOpener()
{
    static std::function<bool(const QUrl&)> opener
        = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

// The address without its query, for the log: the query names the user.
QString forLog(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

BetaUserHelper::BetaUserHelper(QObject* window, bool betaJustEnabled)
    : QObject(window)
    , m_betaJustEnabled(betaJustEnabled)
    , m_window(window)
{
}

BetaUserHelper::~BetaUserHelper()
{
    removeWatch();
}

void BetaUserHelper::setTiming(const Timing& value)
{
    timing() = value;
}

void BetaUserHelper::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    urlOpener() = std::move(opener);
}

QString BetaUserHelper::baseAddress()
{
    try {
        return updater::ConfigUpdaterMachine().betaServerUrl();
    } catch (const std::exception&) {
        return updater::ConfigUpdaterMachine::betaServerUrlKey.second.defaultValue().toString();
    }
}

void BetaUserHelper::setIdentity(const QString& scannerId, const QString& computerId)
{
    m_scannerId = scannerId;
    m_computerId = computerId;
}

void BetaUserHelper::setLanguage(const QString& code)
{
    m_language = code;
}

QString BetaUserHelper::hashedComputerId() const
{
    return updater::SystemInfoHelper::machineIdentifier(m_computerId);
}

QUrl BetaUserHelper::address(const QString& path, const QList<QPair<QString, QString>>& items) const
{
    QUrl url(baseAddress() + path, QUrl::TolerantMode);
    // Only https: the usage logs and the identifiers never travel in the clear.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        qDebug() << "BetaUserHelper: ERROR The beta server address is not an https address:" << forLog(url);
        return QUrl();
    }
    QUrlQuery query;
    for (const auto& item : items)
        query.addQueryItem(item.first, QString::fromUtf8(QUrl::toPercentEncoding(item.second)));
    url.setQuery(query);
    return url;
}

void BetaUserHelper::prepare()
{
    if (m_initialized)
        return;
    if (m_window)
        m_window->installEventFilter(this);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_initialized = true;
    m_uploadAllowed = false;
    m_questionnaireOpened = false;
}

void BetaUserHelper::removeWatch()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void BetaUserHelper::checkQuestionnaire()
{
    qDebug() << "BetaUserHelper: checkQuestionnaire()!";
    prepare();
    startCheck();
}

void BetaUserHelper::sendUtilizationData()
{
    qDebug() << "BetaUserHelper: sendUtilizationData()!";
    prepare();
    startSendData();
}

void BetaUserHelper::startCheck()
{
    if (m_checkDone || m_checkRunning || m_questionnaireOpened) {
        qDebug() << "BetaUserHelper: No re-check needed!";
        return;
    }
    if (!m_window) {
        qDebug() << "BetaUserHelper: ERROR No parent specified.";
        return;
    }
    QString osCaption;
    {
        System::SystemInfo system;
        osCaption = system.os()->caption();
    }
    const QUrl url = address(QStringLiteral("check"),
        {{QStringLiteral("pb"), m_scannerId}, {QStringLiteral("pc"), hashedComputerId()},
            {QStringLiteral("sw"), withoutBlanks(QStringLiteral("1.2.2 (75)"))},
            {QStringLiteral("os"), withoutBlanks(osCaption)}});
    if (url.isEmpty())
        return;
    m_checkRunning = true;
    QNetworkRequest request(url);
    request.setSslConfiguration(updater::updaterTlsConfiguration());
    m_checkReply = m_network->get(request);
    connect(m_checkReply, &QNetworkReply::finished, this, &BetaUserHelper::checkFinished);
}

void BetaUserHelper::checkFinished()
{
    QNetworkReply* reply = m_checkReply;
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "BetaUserHelper: ERROR No valid reply!";
        m_uploadAllowed = false;
    } else {
        QByteArray body = reply->readAll();
        const int nul = body.indexOf('\0');
        if (nul >= 0)
            body.truncate(nul);
        const bool notAnswered = body.contains(kNotAnswered);
        const bool optedOut = body.contains(kOptedOut);
        if (notAnswered || (optedOut && m_betaJustEnabled)) {
            m_uploadAllowed = false;
            qDebug() << "BetaUserHelper: Questionnaire not answered yet!";
            showQuestionnaire();
        } else if (optedOut) {
            qDebug() << "BetaUserHelper: User opted out!";
            try {
                pb_utilities::ConfigUi().set(configUi::betaUtilizationLogging, false);
            } catch (const std::exception& e) {
                qDebug() << "BetaUserHelper: ERROR Could not store the opt-out:" << e.what();
            }
            Logging::Secret::shutdown();
            Logging::Secret::setMeasurementEnabled(false);
            m_uploadAllowed = false;
            m_checkDone = true;
            removeWatch();
        } else if (body.contains(kAnswered)) {
            qDebug() << "BetaUserHelper: Questionnaire was answered!";
            m_uploadAllowed = true;
            m_checkDone = true;
            removeWatch();
        } else {
            qDebug() << "BetaUserHelper: ERROR Will re-check later!";
            qDebug() << "BetaUserHelper: ERROR:" << QString::fromUtf8(body.left(kLoggedReplyChars)) << "("
                     << body.size() << "bytes )";
            qDebug() << "BetaUserHelper: ERROR:" << int(reply->error());
            qDebug() << "BetaUserHelper: ERROR:" << reply->errorString();
            m_uploadAllowed = false;
            QTimer::singleShot(timing().recheckMs, this, &BetaUserHelper::startCheck);
        }
    }
    m_checkRunning = false;
    reply->disconnect(this);
    reply->deleteLater();
    m_checkReply = nullptr;
}

void BetaUserHelper::showQuestionnaire()
{
    if (m_questionnaireOpened || !m_window)
        return;
    qDebug() << "BetaUserHelper: showQuestionnaire!";
    auto* widget = qobject_cast<QWidget*>(m_window.data());
    const bool shown = widget ? widget->isVisible() && widget->isActiveWindow() : false;
    if (shown) {
        qDebug() << "BetaUserHelper: Show URL!";
        const QUrl page = address(QString(),
            {{QStringLiteral("pb"), m_scannerId}, {QStringLiteral("pc"), hashedComputerId()},
                {QStringLiteral("ln"), m_language}});
        if (!page.isEmpty())
            urlOpener()(page);
        m_questionnaireOpened = true;
        return;
    }
    qDebug() << "BetaUserHelper: Window not visible yet. Try to show later";
    QTimer::singleShot(timing().showRetryMs, this, &BetaUserHelper::showQuestionnaire);
}

bool BetaUserHelper::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && !m_checkRunning
        && !m_checkDone && !m_questionnaireOpened) {
        qDebug() << "BetaUserHelper: Start check triggered by eventFilter!";
        QTimer::singleShot(timing().windowCheckDelayMs, this, &BetaUserHelper::startCheck);
    }
    return QObject::eventFilter(watched, event);
}

void BetaUserHelper::startSendData()
{
    if (m_uploadRunning) {
        qDebug() << "BetaUserHelper: Already busy sending data!";
        return;
    }
    if (m_checkRunning)
        qDebug() << "BetaUserHelper: WARNING Started to send data while running a check";
    if (!m_uploadAllowed) {
        qDebug() << "BetaUserHelper: Don't send any data!";
        return;
    }
    const QUrl url = address(QStringLiteral("logsubmit"),
        {{QStringLiteral("pb"), m_scannerId}, {QStringLiteral("pc"), hashedComputerId()}});
    if (url.isEmpty())
        return;
    m_uploadRunning = true;
    Logging::Secret::rollOverMeasurementLog();

    const QDir folder(Logging::Secret::measurementLogDirectory());
    m_uploadFiles = folder.entryList({QStringLiteral("Utilization.log.?*")}, QDir::Files, QDir::Name);
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const QString& name : qAsConst(m_uploadFiles)) {
        qDebug() << "BetaUserHelper: File added:" << name;
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
        part.setHeader(
            QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
        auto* file = new QFile(folder.filePath(name), form);
        if (!file->open(QIODevice::ReadOnly)) {
            qDebug() << "BetaUserHelper: ERROR File not found!";
            m_uploadRunning = false;
            m_uploadFiles.clear();
            delete form;
            return;
        }
        part.setBodyDevice(file);
        form->append(part);
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(updater::updaterTlsConfiguration());
    m_uploadReply = m_network->post(request, form);
    form->setParent(m_uploadReply);
    connect(m_uploadReply, &QNetworkReply::finished, this, &BetaUserHelper::sendDataFinished);
}

void BetaUserHelper::sendDataFinished()
{
    QNetworkReply* reply = m_uploadReply;
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        m_uploadFiles.clear();
        qDebug() << "BetaUserHelper: Could not send data!";
    } else {
        qDebug() << "BetaUserHelper: Sent data successfully!";
    }
    connect(reply, &QObject::destroyed, this, &BetaUserHelper::cleanupSendData, Qt::QueuedConnection);
    reply->deleteLater();
    m_uploadReply = nullptr;
}

void BetaUserHelper::cleanupSendData()
{
    const QDir folder(Logging::Secret::measurementLogDirectory());
    for (const QString& name : qAsConst(m_uploadFiles))
        QFile::remove(folder.filePath(name));
    m_uploadFiles.clear();
    m_uploadRunning = false;
}

} // namespace Ui
