/*
 * Runs one child process to its end and turns what happened into an ElevatedResult. A failed
 * start, a timeout or a crash returns early with only a message, so the outcome keeps its default;
 * a normal end also sets the exit code and maps it to an outcome.
 */
#include "CommandRun.h"

#include <QProcess>

#include <mutex>

namespace platform::elevation::detail {

namespace {

// The callers of several threads rely on the order of their commands (the
// settings written before the link is made, before anyone reads them).
std::mutex& commandMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

ElevatedResult runCommand(
    const QString& program, const QStringList& arguments, const QSet<int>& notAuthorised)
{
    // Held until the return, so a second caller also waits out the first one's password dialog.
    std::lock_guard<std::mutex> lock(commandMutex());
    ElevatedResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        result.message = QStringLiteral("Cannot start %1: %2").arg(program, process.errorString());
        return result;
    }
    if (!process.waitForFinished(kCommandTimeLimitMs)) {
        process.kill();
        // Reaps the killed child before the QProcess is destroyed.
        process.waitForFinished();
        result.message = QStringLiteral("%1 did not end in time").arg(program);
        return result;
    }
    result.message = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit) {
        if (result.message.isEmpty())
            result.message = QStringLiteral("%1 ended abnormally").arg(program);
        return result;
    }
    result.exitCode = process.exitCode();
    // With pkexec's set of 126 and 127, 126 gives NotAuthorised, while 1 matches neither branch
    // and keeps the default outcome.
    if (result.exitCode == 0)
        result.outcome = ElevatedResult::Outcome::Done;
    else if (notAuthorised.contains(result.exitCode))
        result.outcome = ElevatedResult::Outcome::NotAuthorised;
    return result;
}

} // namespace platform::elevation::detail
