/*
 * Builds a task from an image, its formats and a priority, and reads back what became of it.
 * Copies share one Outcome, so a caller's copy sees what a dispatcher stored through its own; the
 * getters lock it against that write.
 */
#include "ocrgate/OcrTask.h"

#include "OcrTaskOutcome.h"

OcrTask::OcrTask()
    : m_outcome(std::make_shared<Outcome>())
{
}

OcrTask::OcrTask(const QImage& image, int formats, Ocr::EPriority priority)
    : m_image(image)
    , m_formats(formats)
    , m_priority(priority)
    , m_outcome(std::make_shared<Outcome>())
{
}

OcrTask::OcrTask(const QImage& image, const QMap<Ocr::EFormat, QString>& formatPaths, Ocr::EPriority priority)
    : m_image(image)
    , m_formatPaths(formatPaths)
    , m_priority(priority)
    , m_outcome(std::make_shared<Outcome>())
{
    // The mask is gathered from the map's keys, so each path's format counts as asked for.
    for (auto it = formatPaths.cbegin(); it != formatPaths.cend(); ++it)
        m_formats |= it.key();
}

bool OcrTask::isFinished() const
{
    std::lock_guard<std::mutex> lock(m_outcome->lock);
    return m_outcome->finished;
}

QMap<Ocr::EFormat, OcrResult> OcrTask::getOcrResult() const
{
    std::lock_guard<std::mutex> lock(m_outcome->lock);
    return m_outcome->results;
}

QString OcrTask::getError() const
{
    std::lock_guard<std::mutex> lock(m_outcome->lock);
    return m_outcome->error;
}
