/*
 * Answers runner requests from tables a test fills in and keeps a log of the calls. One mutex
 * guards the tables, the log and the callback, so a test can change answers while other threads
 * make requests. Runs, detached starts and opened addresses are logged; the lookups of programs,
 * processes and handlers only read their tables.
 */
#include "handoff/RecordingCommandRunner.h"

namespace handoff {

namespace {

// Calls come from extension libraries, whose string literals go when the
// library is unloaded: what is kept must own its characters.
QString owned(const QString& text)
{
    // Building from pointer and length copies the characters; a plain QString copy would share the
    // literal's storage.
    return QString(text.constData(), text.size());
}

QStringList owned(const QStringList& list)
{
    QStringList copy;
    for (const QString& text : list)
        copy.append(owned(text));
    return copy;
}

QUrl owned(const QUrl& url)
{
    // Going through the fully encoded text rebuilds the address from characters of its own, and
    // strict parsing takes that text without corrections.
    return QUrl(owned(url.toString(QUrl::FullyEncoded)), QUrl::StrictMode);
}

} // namespace

void RecordingCommandRunner::setResult(const QString& program, const CommandResult& result)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The key is the exact program text given to run(), so a result set for "cat" does not answer
    // "/bin/cat".
    m_results[program] = result;
}

void RecordingCommandRunner::setOnRun(const std::function<void(const Call&)>& onRun)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_onRun = onRun;
}

void RecordingCommandRunner::addInstalledProgram(const QString& program, const QString& path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_installed[program] = path;
}

void RecordingCommandRunner::setRunning(const QString& commandName, bool running)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (running)
        m_running.insert(commandName);
    else
        m_running.remove(commandName);
}

void RecordingCommandRunner::setDefaultHandler(const QString& scheme, const QString& desktopFile)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_handlers[scheme] = desktopFile;
}

void RecordingCommandRunner::setStartsDetached(bool starts)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_startsDetached = starts;
}

void RecordingCommandRunner::setOpensUrls(bool opens)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_opensUrls = opens;
}

QList<RecordingCommandRunner::Call> RecordingCommandRunner::calls() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_calls;
}

void RecordingCommandRunner::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Only the log goes; the answers and the callback stay set.
    m_calls.clear();
}

CommandResult RecordingCommandRunner::run(
    const QString& program, const QStringList& arguments, const QByteArray& input, int)
{
    const Call call{
        Kind::Run, owned(program), owned(arguments), QByteArray(input.constData(), input.size()), QUrl()};
    // Taken out under the lock but called after it is released: the mutex is not recursive, so a
    // callback that asks for calls() would otherwise deadlock.
    std::function<void(const Call&)> onRun;
    CommandResult result;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.append(call);
        onRun = m_onRun;
        if (m_results.contains(program)) {
            result = m_results.value(program);
        } else {
            // A default CommandResult reads as never started, so success has to be spelled out.
            result.started = result.finished = true;
            result.exitCode = 0;
        }
    }
    if (onRun)
        onRun(call);
    return result;
}

bool RecordingCommandRunner::startDetached(const QString& program, const QStringList& arguments)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Logged even when the answer is set to false, so a test can see the failed attempt.
    m_calls.append(Call{Kind::StartDetached, owned(program), owned(arguments), QByteArray(), QUrl()});
    return m_startsDetached;
}

bool RecordingCommandRunner::openUrl(const QUrl& url)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_calls.append(Call{Kind::OpenUrl, QString(), QStringList(), QByteArray(), owned(url)});
    return m_opensUrls;
}

QString RecordingCommandRunner::findProgram(const QString& program) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_installed.value(program);
}

bool RecordingCommandRunner::isProcessRunning(const QString& commandName) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_running.contains(commandName);
}

QString RecordingCommandRunner::defaultHandler(const QString& scheme) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_handlers.value(scheme);
}

} // namespace handoff
