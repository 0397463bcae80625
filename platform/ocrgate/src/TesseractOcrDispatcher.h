#pragma once

#include "ocrgate/OcrDispatcher.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ocrgate {

// The dispatcher over Tesseract: one worker thread reads the queued tasks
// one at a time, highest priority first, and signals each finished task.
class TesseractOcrDispatcher : public OcrDispatcher {
    Q_OBJECT
public:
    // TESSDATA_PREFIX when set, else the system's Tesseract data folder.
    static QString defaultDataFolder();

    explicit TesseractOcrDispatcher(QString dataFolder = defaultDataFolder());
    ~TesseractOcrDispatcher() override;

    bool isOcrInitialized() const override;
    bool isOcrAvailable() const override;
    QString getOcrPath() const override;
    QStringList getSupportedLanguages() const override;
    QStringList getLanguages() const override;
    bool setLanguages(const QStringList& languages, QString* error = nullptr) override;
    int getSupportedFormats() const override;
    void startOcrThread() override;
    bool sendTask(OcrTask& task, bool forExtensions) override;
    void waitForResult(OcrTask& task) override;
    void clearAllTasks() override;

private:
    struct Queued {
        OcrTask task;
        bool forExtensions;
    };

    void startWorker();
    void stopWorker();
    void work();
    void dropQueued(std::unique_lock<std::mutex>& lock);

    const QString m_dataFolder;
    std::atomic<bool> m_initialized{false};

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    // Guarded by m_lock.
    QStringList m_installedCodes;
    QStringList m_languageCodes;
    QString m_officeProgram; // the office formats' converter, empty when none
    std::deque<Queued> m_queue;
    bool m_stop = false;
    int m_lastIdentifier = 0;

    std::thread m_worker;
};

} // namespace ocrgate
