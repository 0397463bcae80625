/*
 * Queues recognition tasks and has one worker thread work through them. sendTask refuses what
 * cannot be done, then inserts a copy by priority and wakes work, which takes the front task,
 * loads the current languages, reads the page, stores the outcome, wakes waiters and emits the
 * signals. m_lock guards the queue, the languages and m_stop, but is not held while a page is
 * read. stopWorker ends the thread after the task in hand, and startWorker looks up the installed
 * data anew.
 */
#include "TesseractOcrDispatcher.h"

#include "OcrLanguageNames.h"
#include "OfficeConverter.h"
#include "TesseractPageReader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace ocrgate {

namespace {

constexpr const char* kSystemDataFolder = "/usr/share/tesseract-ocr/5/tessdata";

// Codes of the installed trained data that name a recognition language.
QStringList installedCodes(const QString& folder)
{
    QStringList codes;
    // The folder is listed by name, so the first code, used as the last fallback language, does
    // not depend on directory order. eng.traineddata gives eng; codes without a language name are
    // left out.
    const QStringList files
        = QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString code = QFileInfo(file).completeBaseName();
        if (!languageNameOfCode(code).isEmpty())
            codes << code;
    }
    return codes;
}

} // namespace

QString TesseractOcrDispatcher::defaultDataFolder()
{
    // A variable that is set but empty counts as unset.
    const char* prefix = std::getenv("TESSDATA_PREFIX");
    return prefix != nullptr && *prefix != '\0' ? QString::fromLocal8Bit(prefix)
                                                : QString::fromLatin1(kSystemDataFolder);
}

TesseractOcrDispatcher::TesseractOcrDispatcher(QString dataFolder)
    : m_dataFolder(std::move(dataFolder))
{
    startWorker();
}

TesseractOcrDispatcher::~TesseractOcrDispatcher()
{
    // The thread uses this object's members and must be joined before they go; destroying a
    // joinable std::thread would end the program.
    stopWorker();
}

void TesseractOcrDispatcher::startWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = false;
        m_installedCodes = installedCodes(m_dataFolder);
        m_officeProgram = OfficeConverter::findProgram();
        // A restart keeps the chosen languages that are still installed; when none is left it
        // falls back to eng, or else to the first code.
        m_languageCodes.erase(std::remove_if(m_languageCodes.begin(), m_languageCodes.end(),
                                  [this](const QString& code) { return !m_installedCodes.contains(code); }),
            m_languageCodes.end());
        if (m_languageCodes.isEmpty() && !m_installedCodes.isEmpty())
            m_languageCodes << (m_installedCodes.contains(QStringLiteral("eng")) ? QStringLiteral("eng")
                                                                                 : m_installedCodes.first());
    }
    // Reset before the thread starts, or it could overwrite the true that work sets.
    m_initialized = false;
    m_worker = std::thread(&TesseractOcrDispatcher::work, this);
}

void TesseractOcrDispatcher::stopWorker()
{
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Set under the same lock that empties the queue, so a task sent meanwhile either gets in
        // before and is cancelled, or is refused because sendTask sees m_stop.
        m_stop = true;
        dropQueued(lock);
    }
    m_wake.notify_all();
    // A worker in the middle of a page finishes it first, so this can block that long.
    if (m_worker.joinable())
        m_worker.join();
}

void TesseractOcrDispatcher::startOcrThread()
{
    stopWorker();
    startWorker();
}

bool TesseractOcrDispatcher::isOcrInitialized() const
{
    return m_initialized;
}

bool TesseractOcrDispatcher::isOcrAvailable() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_installedCodes.isEmpty();
}

QString TesseractOcrDispatcher::getOcrPath() const
{
    return m_dataFolder;
}

QStringList TesseractOcrDispatcher::getSupportedLanguages() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    QStringList names;
    for (const QString& code : m_installedCodes)
        names << languageNameOfCode(code);
    names.sort();
    return names;
}

QStringList TesseractOcrDispatcher::getLanguages() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    QStringList names;
    for (const QString& code : m_languageCodes)
        names << languageNameOfCode(code);
    return names;
}

bool TesseractOcrDispatcher::setLanguages(const QStringList& languages, QString* error)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The choice changes only when each name is installed; one missing name leaves m_languageCodes
    // as it was. Repeated names are kept once, in the order given.
    QStringList codes;
    QStringList missing;
    for (const QString& name : languages) {
        const QString code = codeOfLanguageName(name);
        if (code.isEmpty() || !m_installedCodes.contains(code))
            missing << name;
        else if (!codes.contains(code))
            codes << code;
    }
    QString why;
    if (!missing.isEmpty())
        why = QStringLiteral("The OCR language is not installed: %1").arg(missing.join(QStringLiteral(", ")));
    else if (codes.isEmpty())
        why = QStringLiteral("No OCR language was given.");
    if (!why.isEmpty()) {
        if (error != nullptr)
            *error = why;
        return false;
    }
    m_languageCodes = codes;
    return true;
}

int TesseractOcrDispatcher::getSupportedFormats() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_installedCodes.isEmpty())
        return 0;
    return TesseractPageReader::kRenderedFormats
        | (m_officeProgram.isEmpty() ? 0 : OfficeConverter::kFormats);
}

bool TesseractOcrDispatcher::sendTask(OcrTask& task, bool forExtensions)
{
    // Asked before m_lock is taken, since getSupportedFormats locks it itself and std::mutex is
    // not recursive.
    const int supported = getSupportedFormats();
    if (task.getFormats() != 0 && supported == 0) {
        refuse(task, QStringLiteral("OCR is not available: no language data in \"%1\".").arg(m_dataFolder));
        return false;
    }
    const QStringList unsupported = unsupportedFormats(task, supported);
    if (!unsupported.isEmpty()) {
        refuse(task,
            QStringLiteral("OCR cannot write the format: %1").arg(unsupported.join(QStringLiteral(", "))));
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stop) {
            refuse(task, QStringLiteral("The OCR worker is not running."));
            return false;
        }
        // Set before the task is copied into the queue, so that the caller's task and the queued
        // one carry the same number.
        assignIdentifier(task, ++m_lastIdentifier);
        // Behind every task of the same or a higher priority.
        auto place = std::find_if(m_queue.begin(), m_queue.end(),
            [&](const Queued& queued) { return queued.task.getPriority() < task.getPriority(); });
        // With queued priorities 2, 2, 1 a new 2 goes in at index 2, before the 1, so equal
        // priorities keep their sending order.
        m_queue.insert(place, Queued{task, forExtensions});
    }
    m_wake.notify_all();
    return true;
}

void TesseractOcrDispatcher::waitForResult(OcrTask& task)
{
    // Numbers from sendTask start at 1, so a task with a negative one was not queued and waiting
    // for it might not end.
    if (task.getIdentifier() < 0)
        return;
    std::unique_lock<std::mutex> lock(m_lock);
    m_settled.wait(lock, [&] { return task.isFinished(); });
}

void TesseractOcrDispatcher::clearAllTasks()
{
    std::unique_lock<std::mutex> lock(m_lock);
    dropQueued(lock);
}

void TesseractOcrDispatcher::dropQueued(std::unique_lock<std::mutex>&)
{
    // The unnamed parameter makes callers show that they hold m_lock. Only waiting tasks are
    // cancelled; the one being read goes on.
    for (Queued& queued : m_queue)
        finish(queued.task, {}, QStringLiteral("The task was cancelled."));
    m_queue.clear();
    m_settled.notify_all();
}

void TesseractOcrDispatcher::work()
{
    QString loadedCodes;
    QString officeProgram;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        loadedCodes = m_languageCodes.join(QLatin1Char('+'));
        officeProgram = m_officeProgram;
    }
    TesseractPageReader reader(m_dataFolder, officeProgram);
    // The first load runs here, on the worker thread, so starting does not block the caller for
    // it. m_initialized turns true even when the load fails; the signal carries the result.
    const bool available = reader.load(loadedCodes);
    m_initialized = true;
    emit signalOcrInitialized(available, m_dataFolder);

    for (;;) {
        Queued next;
        QString codes;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            next = m_queue.front();
            m_queue.pop_front();
            // Languages are read when a task is taken, not when it was sent, so setLanguages also
            // affects waiting tasks. The codes eng and deu join as eng+deu.
            codes = m_languageCodes.join(QLatin1Char('+'));
        }
        TesseractPageReader::Outcome outcome;
        if (next.task.getFormats() != 0) {
            // Returns at once when these codes are already loaded, so only a change of languages
            // costs a new load.
            if (!reader.load(codes))
                outcome.error = QStringLiteral("Cannot load the OCR languages %1.").arg(codes);
            else
                outcome = reader.read(next.task);
        }
        finish(next.task, outcome.results, outcome.error);
        {
            // Taking the lock keeps the notice from falling between a waiter's check of isFinished
            // and its sleep, which would leave it waiting.
            std::lock_guard<std::mutex> lock(m_lock);
            m_settled.notify_all();
        }
        // Emitted without m_lock, so a directly connected slot can send another task without a
        // deadlock.
        if (next.forExtensions)
            emit signalTaskFinishedExtensions(next.task);
        else
            emit signalTaskFinishedMain(next.task);
        emit taskFinished();
    }
}

} // namespace ocrgate
