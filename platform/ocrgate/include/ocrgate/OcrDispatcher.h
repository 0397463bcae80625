#pragma once

#include "ocrgate/OcrGateExport.h"
#include "ocrgate/OcrTask.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The process-wide OCR dispatcher. getInstance creates the Tesseract-backed
// dispatcher on first use unless another one (a scripted double, in tests)
// was installed; destroy ends it, and a later getInstance starts a fresh
// one. Signals may come from the library's own thread: connect automatically
// and the slots run on the receiver's thread.
class OCRGATE_EXPORT OcrDispatcher : public QObject {
    Q_OBJECT
public:
    static OcrDispatcher* getInstance();
    static void destroy();
    // Makes `dispatcher` the process-wide one, ending the current one.
    static void install(std::unique_ptr<OcrDispatcher> dispatcher);

    ~OcrDispatcher() override;

    // True once initialisation has finished (successfully or not).
    virtual bool isOcrInitialized() const = 0;
    // False when no recognition is possible (no language data installed).
    virtual bool isOcrAvailable() const = 0;
    // The folder of the recognition engine's language data.
    virtual QString getOcrPath() const = 0;
    // Names ("English", "German", ...) of the installed languages.
    virtual QStringList getSupportedLanguages() const = 0;
    virtual QStringList getLanguages() const = 0;
    // Later tasks read with these languages. Refused, with the current ones
    // kept, when the list is empty or names a language that is not installed.
    virtual bool setLanguages(const QStringList& languages, QString* error = nullptr) = 0;
    // Mask of the Ocr::EFormat bits that can be written now; 0 while OCR is
    // not available.
    virtual int getSupportedFormats() const = 0;
    // Restarts the worker, for instance after language data was installed.
    virtual void startOcrThread() = 0;
    // Queues the task and gives it its identifier. Refused (false, the
    // identifier stays -1, the task's error says why) when it asks for a
    // format that cannot be written or OCR is not available. A task sent for
    // an extension finishes with signalTaskFinishedExtensions, any other with
    // signalTaskFinishedMain.
    virtual bool sendTask(OcrTask& task, bool forExtensions) = 0;
    // Blocks the calling thread until the task is finished or dropped.
    virtual void waitForResult(OcrTask& task) = 0;
    // Drops every queued task; their waiters return, no signal is sent.
    virtual void clearAllTasks() = 0;

signals:
    // Once, when initialisation has finished; it may come before a receiver
    // connected, so receivers also ask isOcrInitialized after connecting.
    void signalOcrInitialized(bool available, QString ocrPath);
    void taskFinished();
    void signalTaskFinishedMain(OcrTask task);
    void signalTaskFinishedExtensions(OcrTask task);

protected:
    explicit OcrDispatcher(QObject* parent = nullptr);

    // For implementations: the steps of a task's life.
    static void assignIdentifier(OcrTask& task, int identifier) { task.m_identifier = identifier; }
    static void refuse(OcrTask& task, const QString& error);
    static void finish(OcrTask& task, const QMap<Ocr::EFormat, OcrResult>& results, const QString& error);
    // The formats a task asks for that are not in `supported`, as suffixes.
    static QStringList unsupportedFormats(const OcrTask& task, int supported);
};
