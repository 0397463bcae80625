/*
 * Answers tasks with preset output instead of recognising anything. Accepted tasks wait in
 * m_pending until finishTask writes the set bytes to their paths, stores results holding m_text
 * and emits the signals. That call comes from outside, from a zero timer when m_autoFinish is set,
 * or from waitForResult.
 */
#include "ocrgate/ScriptedOcrDispatcher.h"

#include <QFile>
#include <QTimer>

#include <algorithm>

ScriptedOcrDispatcher::ScriptedOcrDispatcher()
{
    m_outputs[Ocr::Format_Html] = "<html><body><img src=\"page.png\"></body></html>\n";
}

ScriptedOcrDispatcher::~ScriptedOcrDispatcher() = default;

bool ScriptedOcrDispatcher::setLanguages(const QStringList& languages, QString* error)
{
    for (const QString& language : languages) {
        if (!m_supportedLanguages.contains(language)) {
            if (error != nullptr)
                *error = QStringLiteral("The OCR language is not installed: %1").arg(language);
            return false;
        }
    }
    // An empty list passes the loop above, so it is refused here; on refusal m_languages stays as
    // it was.
    if (languages.isEmpty()) {
        if (error != nullptr)
            *error = QStringLiteral("No OCR language was given.");
        return false;
    }
    m_languages = languages;
    return true;
}

bool ScriptedOcrDispatcher::sendTask(OcrTask& task, bool forExtensions)
{
    if (!m_accept) {
        refuse(task, QStringLiteral("The scripted dispatcher refuses tasks."));
        return false;
    }
    // The identifier is set before the copies are made, so that finishTask can find the pending
    // one by it.
    assignIdentifier(task, ++m_lastIdentifier);
    m_sent.append(Sent{task, forExtensions});
    m_pending.append(Sent{task, forExtensions});
    if (m_autoFinish) {
        const int identifier = task.getIdentifier();
        // Runs from the event loop after sendTask has returned; by then the task may be finished
        // or cancelled, and finishTask just returns false.
        QTimer::singleShot(0, this, [this, identifier] { finishTask(identifier); });
    }
    return true;
}

bool ScriptedOcrDispatcher::finishTask(int identifier)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
        [identifier](const Sent& sent) { return sent.task.getIdentifier() == identifier; });
    if (it == m_pending.end())
        return false;
    // Copied before erase invalidates the iterator, and taken off the list before the signals, so
    // a slot cannot finish it twice.
    Sent sent = *it;
    m_pending.erase(it);

    QMap<Ocr::EFormat, OcrResult> results;
    const QMap<Ocr::EFormat, QString> paths = sent.task.getFormatPathMap();
    for (auto path = paths.cbegin(); path != paths.cend(); ++path) {
        // A failing format gets neither file nor result, yet the task finishes with an empty
        // error.
        if ((m_failing & path.key()) != 0)
            continue;
        QFile file(path.value());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        const QByteArray bytes
            = m_outputs.value(path.key(), "scripted " + Ocr::formatSuffix(path.key()).toUtf8());
        file.write(bytes);
        results.insert(path.key(), OcrResult(path.key(), path.value(), {m_text}));
    }
    // Formats asked for without paths share one text result with an empty path.
    if (paths.isEmpty() && sent.task.getFormats() != 0)
        results.insert(Ocr::Format_Text, OcrResult(Ocr::Format_Text, QString(), {m_text}));
    finish(sent.task, results, QString());
    if (sent.forExtensions)
        emit signalTaskFinishedExtensions(sent.task);
    else
        emit signalTaskFinishedMain(sent.task);
    emit taskFinished();
    return true;
}

void ScriptedOcrDispatcher::waitForResult(OcrTask& task)
{
    finishTask(task.getIdentifier());
}

void ScriptedOcrDispatcher::clearAllTasks()
{
    // Cancelled tasks are finished with an error, but no signal is emitted here.
    for (Sent& sent : m_pending)
        finish(sent.task, {}, QStringLiteral("The task was cancelled."));
    m_pending.clear();
}
