#include "updater/StandardDownloader.h"

#include "UpdaterLog.h"
#include "updater/UpdaterSettings.h"
#include "updater/UpdaterTools.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace updater {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("StandardDownloader", text);
}

int percent(double part, double whole)
{
    if (whole <= 0)
        return 0;
    return std::clamp(int(part * 100.0 / whole), 0, 100);
}

} // namespace

const QString StandardDownloader::PART_SUFFIX = QStringLiteral(".part");

ProgressStats::ProgressStats(const ProgressStats& other)
    : QObject()
{
    *this = other;
}

ProgressStats& ProgressStats::operator=(const ProgressStats& o)
{
    nFilesTotal = o.nFilesTotal;
    nFiles = o.nFiles;
    bytesTotal = o.bytesTotal;
    bytesReceived = o.bytesReceived;
    bytesReceivedFile = o.bytesReceivedFile;
    progressTotal = o.progressTotal;
    progressFile = o.progressFile;
    elapsedTime = o.elapsedTime;
    speed = o.speed;
    return *this;
}

StandardDownloader::StandardDownloader(QObject* parent)
    : AbstractDownloader(parent)
    , m_currentFile(new QFile(this))
    , m_timer(new QTimer(this))
{
    qRegisterMetaType<updater::ProgressStats>("updater::ProgressStats");
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &StandardDownloader::onTimeout);
    resetState(false);
}

void StandardDownloader::resetState(bool removeFile)
{
    if (m_currentFile->isOpen()) {
        m_currentFile->close();
        if (removeFile)
            m_currentFile->remove();
    }
    if (m_manager)
        m_manager->deleteLater();
    m_manager = nullptr;
    if (m_currentReply) {
        m_currentReply->disconnect(this);
        m_currentReply->deleteLater();
        m_currentReply = nullptr;
    }
    m_resumeOffset = 0;
    m_fileBytes = 0;
    m_isPaused = false;
    m_index = 0;
    m_components.clear();
    m_stats = ProgressStats();
    m_timer->stop();
}

void StandardDownloader::fail(const QString& message, bool removeFile)
{
    resetState(removeFile);
    emit error(message);
}

void StandardDownloader::startDownloads(const UpdateInfo& info)
{
    qDebug() << "<<< START >>>";
    resetState(false);
    m_downloadInfo = info;
    m_components = info.newUpdate();
    m_downloadDir = info.downloadDir();
    try {
        m_publicKey = ConfigUpdaterMachine().updatePublicKey();
    } catch (const std::exception&) {
        m_publicKey.clear();
    }
    if (!prepareDownloadFolder()) {
        QLOG_ERROR(downloaderLog()) << "Was unable to create download folder:" << m_downloadDir;
        fail(QStringLiteral("Could not create download folder."), false);
        return;
    }
    if (m_components.isEmpty()) {
        QLOG_ERROR(downloaderLog()) << "Nothing to download. Aborting.";
        fail(translated(QT_TRANSLATE_NOOP("StandardDownloader", "Internal error: Nothing to download.")),
            false);
        return;
    }
    // Every file lands directly in the download folder under a name of safe
    // characters, one file per component.
    QSet<QString> names;
    for (const ComponentInfo& component : qAsConst(m_components)) {
        const QString name = componentFileName(component);
        const QUrl url = componentUrl(component);
        if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
            QLOG_ERROR(downloaderLog())
                << "Refusing a component address that is not https:" << component.url();
            fail(translated(QT_TRANSLATE_NOOP("StandardDownloader", "Download failed. "))
                    + translated(
                        QT_TRANSLATE_NOOP("StandardDownloader", "The address of %1 is not an https address."))
                          .arg(component.name()),
                false);
            return;
        }
        if (name.isEmpty() || names.contains(name)) {
            QLOG_ERROR(downloaderLog())
                << "Refusing the file name of the component address" << component.url();
            fail(translated(QT_TRANSLATE_NOOP("StandardDownloader", "Download failed. "))
                    + translated(QT_TRANSLATE_NOOP("StandardDownloader", "The file name of %1 is not valid."))
                          .arg(component.name()),
                false);
            return;
        }
        names.insert(name);
    }
    startNextDownload();
}

bool StandardDownloader::prepareDownloadFolder()
{
    QLOG_INFO(downloaderLog()) << "Current download folder:" << QDir(m_downloadDir).absolutePath();
    if (m_downloadDir == QLatin1String(".")) {
        QLOG_WARN(downloaderLog()) << "Will try to download to current directory.";
        return true;
    }
    if (!QFileInfo::exists(m_downloadDir))
        return QDir().mkpath(m_downloadDir);
    return QFileInfo(m_downloadDir).isDir();
}

QUrl StandardDownloader::componentUrl(const ComponentInfo& component) const
{
    return QUrl::fromEncoded(component.url().toLocal8Bit(), QUrl::TolerantMode);
}

QString StandardDownloader::componentFileName(const ComponentInfo& component) const
{
    return safeComponentFileName(component.url());
}

QString StandardDownloader::partialFileName(const ComponentInfo& component) const
{
    return componentFileName(component) + PART_SUFFIX;
}

void StandardDownloader::startNextDownload()
{
    while (m_index < m_components.size()) {
        ComponentInfo& component = m_components[m_index];
        const QString finalPath = m_downloadDir + QLatin1Char('/') + componentFileName(component);
        const QString partialPath = m_downloadDir + QLatin1Char('/') + partialFileName(component);
        if (!QFileInfo::exists(finalPath) || md5Of(finalPath) != component.md5()
            || checkComponentFile(component, finalPath, m_publicKey) != FileCheck::Good) {
            const bool partial = QFileInfo::exists(partialPath);
            m_currentFile->setFileName(partialPath);
            if (!m_currentFile->open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
                QLOG_ERROR(downloaderLog())
                    << "Problem opening file" << partialPath << "for download"
                    << componentUrl(component).toString(QUrl::FullyEncoded) << m_currentFile->errorString();
                fail(translated(QT_TRANSLATE_NOOP("StandardDownloader", "Download failed. "))
                        + translated(QT_TRANSLATE_NOOP("StandardDownloader", "Could not open file %1."))
                              .arg(partialFileName(component)),
                    true);
                return;
            }
            m_fileBytes = m_currentFile->size();
            m_request = QNetworkRequest(componentUrl(component));
            m_request.setSslConfiguration(updaterTlsConfiguration());
            m_request.setAttribute(
                QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            m_resumeOffset = 0;
            if (partial)
                prepareResume();
            QLOG_INFO(downloaderLog()) << "Start next download:";
            QLOG_INFO(downloaderLog()) << "     File:    " << partialFileName(component);
            QLOG_INFO(downloaderLog()) << "     URL:     " << m_request.url().toString();
            QLOG_INFO(downloaderLog()) << "     Protocol:" << m_request.url().scheme();
            QLOG_INFO(downloaderLog()) << "     Partial: " << (partial ? "true" : "false");
            startRequest(m_request);
            return;
        }
        QLOG_INFO(downloaderLog()) << "Skipping download. File already available:"
                                   << QFileInfo(finalPath).absoluteFilePath();
        component.setPath(finalPath);
        component.setVerified(true);
        ++m_index;
        downloadProgress(42, 42);
        emit AbstractDownloader::progress(m_stats.progressTotal);
    }
    QLOG_INFO(downloaderLog()) << "Downloads finished";
    m_downloadInfo.setNewUpdate(m_components);
    m_timer->stop();
    emit downloadsFinished(m_downloadInfo);
    resetState(false);
}

void StandardDownloader::prepareResume()
{
    // Only https requests are made, so every partial file can be continued.
    m_resumeOffset = m_fileBytes;
    m_request.setRawHeader("Range", "bytes=" + QByteArray::number(m_resumeOffset) + "-");
}

void StandardDownloader::startRequest(const QNetworkRequest& request)
{
    if (m_manager)
        m_manager->deleteLater();
    m_manager = new QNetworkAccessManager(this);
    m_currentReply = m_manager->get(request);
    connect(m_currentReply, &QNetworkReply::downloadProgress, this, &StandardDownloader::downloadProgress);
    connect(m_currentReply, &QNetworkReply::errorOccurred, this, &StandardDownloader::onDownloadError);
    connect(m_currentReply, &QNetworkReply::readyRead, this, &StandardDownloader::downloadReadyRead);
    connect(m_currentReply, &QNetworkReply::finished, this, &StandardDownloader::downloadFinished);
    m_time.start();
    // Armed at the start too: a server that never answers ends the run.
    m_timer->start(m_timeoutMs);
}

bool StandardDownloader::replyCarriesTheFile() const
{
    const int status = m_currentReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status == 200 || status == 206;
}

void StandardDownloader::downloadReadyRead()
{
    if (!m_currentReply || !m_currentFile->isOpen())
        return;
    if (!replyCarriesTheFile()) {
        m_currentReply->readAll(); // an error page is no part of the file
        return;
    }
    const QByteArray data = m_currentReply->readAll();
    const qint64 room = std::max<qint64>(0, m_components[m_index].size() - m_fileBytes);
    if (data.size() > room) {
        // More than the component's declared size: the rest is cut off, and
        // the file cannot be the component.
        m_fileBytes += m_currentFile->write(data.left(int(room)));
        QLOG_ERROR(downloaderLog()) << "The server sent more than the declared size of"
                                    << m_currentFile->fileName().section(QLatin1Char('/'), -1);
        qDebug() << "<<< ERROR! >>>";
        fail(translated(QT_TRANSLATE_NOOP("StandardDownloader", "Download failed. "))
                + translated(QT_TRANSLATE_NOOP("StandardDownloader", "File is corrupted")),
            true);
        return;
    }
    m_fileBytes += m_currentFile->write(data);
    // The network layer holds back its own progress reports for a while;
    // the bytes written are the progress, and they keep the time-out away.
    downloadProgress(m_fileBytes - m_resumeOffset, m_components[m_index].size() - m_resumeOffset);
}

void StandardDownloader::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (m_stats.bytesTotal <= 0) {
        qint64 sum = 0;
        for (const ComponentInfo& component : qAsConst(m_components))
            sum += component.size();
        m_stats.bytesTotal = sum;
        m_lastProgress = 0;
    }
    m_stats.nFilesTotal = m_components.size();
    m_stats.nFiles = m_index;
    m_stats.bytesReceivedFile = bytesReceived + m_resumeOffset;
    qint64 done = 0;
    for (int i = 0; i < m_index && i < m_components.size(); ++i)
        done += m_components[i].size();
    m_stats.bytesReceived = m_stats.bytesReceivedFile + done;
    m_stats.progressFile = percent(double(m_stats.bytesReceivedFile), double(bytesTotal + m_resumeOffset));
    m_stats.progressTotal = percent(double(m_stats.bytesReceived), double(m_stats.bytesTotal));
    const qint64 elapsed = m_time.isValid() ? m_time.elapsed() : 0;
    m_stats.speed = elapsed > 0 ? double(m_stats.bytesReceivedFile) * 1000.0 / double(elapsed) : 0.0;
    if (m_stats.progressTotal != m_lastProgress) {
        m_lastProgress = m_stats.progressTotal;
        emit AbstractDownloader::progress(m_stats.progressTotal);
    }
    m_timer->start(m_timeoutMs);
}

bool StandardDownloader::finishFile(const QString& fileName, QString& finalPath, QString& failure)
{
    m_currentFile->flush();
    const QString partialPath = m_currentFile->fileName();
    m_currentFile->close();
    finalPath
        = QFileInfo(QFileInfo(partialPath).absolutePath() + QLatin1Char('/') + fileName).absoluteFilePath();
    const FileCheck check = checkComponentFile(m_components[m_index], partialPath, m_publicKey);
    if (check != FileCheck::Good) {
        QLOG_ERROR(downloaderLog()) << "Sanity check failed. Invalid file is removed:"
                                    << partialPath.section(QLatin1Char('/'), -1);
        QFile::remove(partialPath);
        failure = check == FileCheck::BadSignature
            ? translated(QT_TRANSLATE_NOOP("StandardDownloader", "The signature of the file is not valid"))
            : translated(QT_TRANSLATE_NOOP("StandardDownloader", "File is corrupted"));
        return false;
    }
    QFile::remove(finalPath);
    if (!QFile::rename(partialPath, finalPath)) {
        QLOG_ERROR(downloaderLog()) << "Could not rename" << partialPath << "to" << finalPath;
        failure
            = translated(QT_TRANSLATE_NOOP("StandardDownloader", "Could not save file %1.")).arg(fileName);
        return false;
    }
    return true;
}

void StandardDownloader::downloadFinished()
{
    if (!m_currentReply)
        return;
    if (m_currentReply->bytesAvailable() > 0)
        downloadReadyRead();
    if (!m_currentReply)
        return; // cut off while reading the rest
    const int code = m_currentReply->error();
    const QString text = m_currentReply->errorString();
    const QString name = componentFileName(m_components[m_index]);
    QString finalPath;
    QString failure;
    const bool good = finishFile(name, finalPath, failure);
    m_currentReply->disconnect(this);
    m_currentReply->deleteLater();
    m_currentReply = nullptr;
    if (code == 0 && good) {
        QLOG_INFO(downloaderLog()) << "Succeeded to download" << m_index << finalPath;
        m_components[m_index].setPath(finalPath);
        m_components[m_index].setVerified(true);
        m_resumeOffset = 0;
        ++m_index;
        startNextDownload();
        return;
    }
    QLOG_WARN(downloaderLog()) << "Download failed:" << code << "-" << text;
    fail(translated(QT_TRANSLATE_NOOP("StandardDownloader", "Download failed. "))
            + (good ? translated(QT_TRANSLATE_NOOP("StandardDownloader", "Network error")) : failure),
        true);
}

void StandardDownloader::onDownloadError(QNetworkReply::NetworkError errorCode)
{
    if (!m_currentReply)
        return;
    // Whatever arrived before the error belongs to the partial file.
    if (m_currentReply->bytesAvailable() > 0)
        downloadReadyRead();
    if (!m_currentReply)
        return;
    QLOG_ERROR(downloaderLog()) << "Failed to download file:" << m_currentFile->fileName();
    QLOG_ERROR(downloaderLog()) << "Error code:" << int(errorCode);
    qDebug() << "<<< ERROR! >>>";
    m_currentFile->flush();
    fail(translated(QT_TRANSLATE_NOOP("StandardDownloader", "Failed to download file. Network error: %1"))
             .arg(int(errorCode)),
        m_fileBytes == 0);
}

void StandardDownloader::onTimeout()
{
    QLOG_ERROR(downloaderLog()) << "The download progress timed out, probably because of a lost connection.";
    qDebug() << "<<< TIMEOUT >>>";
    if (m_currentReply && m_currentReply->bytesAvailable() > 0)
        downloadReadyRead();
    fail(translated(QT_TRANSLATE_NOOP("StandardDownloader", "Connection lost.")), false);
}

void StandardDownloader::stopCurrentDownload(bool closeFile)
{
    if (m_currentReply) {
        QNetworkReply* reply = m_currentReply;
        reply->disconnect(this);
        if (reply->bytesAvailable() > 0)
            downloadReadyRead();
        reply->abort();
        reply->deleteLater();
        m_currentReply = nullptr;
    }
    if (closeFile && m_currentFile->isOpen())
        m_currentFile->close();
    m_timer->stop();
}

void StandardDownloader::cancelDownloads()
{
    qDebug() << "<<< CANCEL >>>";
    stopCurrentDownload(true);
    emit canceled();
    emit error(QStringLiteral("Download canceled"));
    resetState(false);
}

void StandardDownloader::pauseDownloads()
{
    qDebug() << "<<< PAUSE >>>";
    if (m_isPaused || !m_currentReply)
        return;
    stopCurrentDownload(false);
    m_currentFile->flush();
    m_isPaused = true;
    emit AbstractDownloader::progress(m_stats.progressTotal);
    emit paused();
}

void StandardDownloader::resumeDownloads()
{
    qDebug() << "<<< RESUME >>>";
    if (!m_isPaused)
        return;
    m_isPaused = false;
    emit AbstractDownloader::progress(m_stats.progressTotal);
    prepareResume();
    startRequest(m_request);
}

void StandardDownloader::printProgress() const
{
    const auto bytes = [](const char* label, qint64 count) {
        int value = int(count);
        QString unit;
        formatByteUnits(value, unit);
        qDebug() << label << value << unit;
    };
    qDebug() << "----------------------------------";
    qDebug() << "nFilesTotal:      " << m_stats.nFilesTotal;
    qDebug() << "nFiles:           " << m_stats.nFiles;
    bytes("bytesTotal:       ", m_stats.bytesTotal);
    bytes("bytesReceived:    ", m_stats.bytesReceived);
    bytes("bytesReceivedFile:", m_stats.bytesReceivedFile);
    qDebug() << "progressTotal:    " << m_stats.progressTotal << "%";
    qDebug() << "progressFile:     " << m_stats.progressFile << "%";
    qDebug() << "elapsedTime:      " << m_stats.elapsedTime << "s";
    double speed = m_stats.speed;
    QString unit = QStringLiteral("B");
    if (speed > 1048576.0) {
        speed /= 1048576.0;
        unit = QStringLiteral("MB");
    } else if (speed > 1024.0) {
        speed /= 1024.0;
        unit = QStringLiteral("KB");
    }
    qDebug() << "speed:            " << QString::number(speed, 'f', 2) << QStringLiteral("%1/s").arg(unit);
    qDebug() << "----------------------------------";
}

} // namespace updater
