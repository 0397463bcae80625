#pragma once

#include "updater/WorkerInterfaces.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QTimer;

namespace updater {

// Statistics of one download run.
class ProgressStats : public QObject {
    Q_OBJECT
public:
    ProgressStats() = default;
    ProgressStats(const ProgressStats& other);
    ProgressStats& operator=(const ProgressStats& other);

    qint32 nFilesTotal = 0;
    qint32 nFiles = 0;
    qint64 bytesTotal = 0;
    qint64 bytesReceived = 0;
    qint64 bytesReceivedFile = 0;
    qint32 progressTotal = 0;
    qint32 progressFile = 0;
    qint64 elapsedTime = 0;
    double speed = 0;
};

// Scales a byte count to "B", "KB" or "MB" (integer division).
template <typename T> void formatByteUnits(T& value, QString& unit)
{
    if (value > 1048576) {
        value = value / 1048576;
        unit = QStringLiteral("MB");
    } else if (value > 1024) {
        value = value / 1024;
        unit = QStringLiteral("KB");
    } else {
        unit = QStringLiteral("B");
    }
}

// Downloads the offered components one after another over HTTPS into the
// download folder: each first under "<name>.part", continued with a
// "Range" request after an interruption, and renamed to its final name only
// after its size, MD5, SHA-256 and (with an update key configured) its
// signature have been checked. Reports every failure as one error text;
// never retries by itself. Lives on the downloader's thread.
class StandardDownloader : public AbstractDownloader {
    Q_OBJECT
public:
    static const QString PART_SUFFIX;

    explicit StandardDownloader(QObject* parent = nullptr);

    // Without progress for this long, a download ends with "Connection lost.".
    void setTimeout(int ms) { m_timeoutMs = ms; }
    void printProgress() const;
    const ProgressStats& stats() const { return m_stats; }

signals:
    void progress(const updater::ProgressStats& stats);

public slots:
    void startDownloads(const updater::UpdateInfo& info) override;
    void cancelDownloads() override;
    void pauseDownloads() override;
    void resumeDownloads() override;

private slots:
    void startNextDownload();
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadFinished();
    void downloadReadyRead();
    void onDownloadError(QNetworkReply::NetworkError errorCode);
    void onTimeout();

private:
    void resetState(bool removeFile);
    bool prepareDownloadFolder();
    void stopCurrentDownload(bool closeFile);
    void prepareResume();
    void startRequest(const QNetworkRequest& request);
    void fail(const QString& message, bool removeFile);
    QUrl componentUrl(const ComponentInfo& component) const;
    QString componentFileName(const ComponentInfo& component) const;
    QString partialFileName(const ComponentInfo& component) const;
    bool finishFile(const QString& fileName, QString& finalPath, QString& failure);
    bool replyCarriesTheFile() const;

    QString m_downloadDir = QStringLiteral(".");
    ComponentInfoList m_components;
    UpdateInfo m_downloadInfo;
    int m_index = 0;
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkRequest m_request;
    QNetworkReply* m_currentReply = nullptr;
    QFile* m_currentFile;
    qint64 m_resumeOffset = 0;
    qint64 m_fileBytes = 0;
    bool m_isPaused = false;
    QTimer* m_timer;
    QElapsedTimer m_time;
    ProgressStats m_stats;
    int m_lastProgress = 0;
    int m_timeoutMs = 30000;
    QByteArray m_publicKey;
};

} // namespace updater

Q_DECLARE_METATYPE(updater::ProgressStats)
