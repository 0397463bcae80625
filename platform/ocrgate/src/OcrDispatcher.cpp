/*
 * Keeps the one process-wide dispatcher and the steps that change a task's state. The slot owns
 * the dispatcher and is touched only under its lock, while callers get a plain pointer that is
 * valid until destroy or install replaces it. Implementations report through refuse and finish,
 * which write to the outcome shared by a task's copies.
 */
#include "ocrgate/OcrDispatcher.h"

#include "OcrTaskOutcome.h"
#include "TesseractOcrDispatcher.h"

#include <mutex>

namespace {

// The process-wide dispatcher; callers on any thread fetch it.
std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

std::unique_ptr<OcrDispatcher>& instanceSlot()
{
    static std::unique_ptr<OcrDispatcher> instance;
    return instance;
}

} // namespace

OcrDispatcher* OcrDispatcher::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceLock());
    auto& instance = instanceSlot();
    // Checked and filled under one lock, so two first callers cannot create two dispatchers. The
    // lock is not recursive: the constructor run here must not call getInstance.
    if (!instance)
        instance = std::make_unique<ocrgate::TesseractOcrDispatcher>();
    return instance.get();
}

void OcrDispatcher::destroy()
{
    install(nullptr);
}

void OcrDispatcher::install(std::unique_ptr<OcrDispatcher> dispatcher)
{
    std::unique_ptr<OcrDispatcher> previous;
    {
        std::lock_guard<std::mutex> lock(instanceLock());
        previous = std::move(instanceSlot());
        instanceSlot() = std::move(dispatcher);
    }
    // Ended outside the lock: its destructor joins the worker.
}

OcrDispatcher::OcrDispatcher(QObject* parent)
    : QObject(parent)
{
    // Queued signals carry OcrTask between threads by its registered name.
    qRegisterMetaType<OcrTask>("OcrTask");
}

OcrDispatcher::~OcrDispatcher() = default;

void OcrDispatcher::refuse(OcrTask& task, const QString& error)
{
    task.m_identifier = -1;
    std::lock_guard<std::mutex> lock(task.m_outcome->lock);
    task.m_outcome->error = error;
}

void OcrDispatcher::finish(OcrTask& task, const QMap<Ocr::EFormat, OcrResult>& results, const QString& error)
{
    std::lock_guard<std::mutex> lock(task.m_outcome->lock);
    task.m_outcome->results = results;
    task.m_outcome->error = error;
    // Set under the same lock as the results and error, so a reader holding it never sees a
    // finished task without them.
    task.m_outcome->finished = true;
}

QStringList OcrDispatcher::unsupportedFormats(const OcrTask& task, int supported)
{
    QStringList names;
    // Stops at bit 30, the highest that fits a positive int. A task asking for 5 (text and HTML)
    // with 1 supported gives "html".
    for (int shift = 0; shift < 31; ++shift) {
        const int bit = 1 << shift;
        if ((task.getFormats() & bit) == 0 || (supported & bit) != 0)
            continue;
        // An unknown bit is outside the enumeration's range: it is named by its value.
        const QString suffix
            = (Ocr::kAllFormats & bit) != 0 ? Ocr::formatSuffix(static_cast<Ocr::EFormat>(bit)) : QString();
        names << (suffix.isEmpty() ? QString::number(bit) : suffix);
    }
    return names;
}
