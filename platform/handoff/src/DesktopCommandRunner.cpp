/*
 * Carries out hand-off requests on the real desktop: programs go through QProcess, addresses
 * through QDesktopServices, and running processes are looked up in /proc. The class has no state
 * of its own, so its calls share nothing through it. The default handler query is itself a run of
 * xdg-mime.
 */
#include "DesktopCommandRunner.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace handoff {

CommandResult DesktopCommandRunner::run(
    const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs)
{
    CommandResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // The start and the end each get the full time: with 10000 ms a call can last about 20
    // seconds, plus up to one more after a kill.
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    if (!input.isEmpty())
        process.write(input);
    // Signals end of input once the written bytes are out; a program such as cat would otherwise
    // wait until the timeout.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    // Read before the timeout check, so a killed program's partial output is still returned.
    result.output = process.readAllStandardOutput();
    if (!result.finished) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

bool DesktopCommandRunner::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool DesktopCommandRunner::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString DesktopCommandRunner::findProgram(const QString& program) const
{
    if (QFileInfo(program).isAbsolute()) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    // A relative path such as ../bin/cat would depend on the working folder, so only bare names
    // reach the PATH search.
    if (program.contains(QLatin1Char('/')))
        return QString();
    return QStandardPaths::findExecutable(program);
}

bool DesktopCommandRunner::isProcessRunning(const QString& commandName) const
{
    const uid_t me = getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        struct stat info { };
        if (stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid != me)
            continue;
        QFile comm(folder + QStringLiteral("/comm"));
        // The comm file ends in a newline, hence the trim, and holds at most 15 characters of the
        // name, so a longer commandName never matches.
        if (comm.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(comm.readAll()).trimmed() == commandName)
            return true;
    }
    return false;
}

QString DesktopCommandRunner::defaultHandler(const QString& scheme) const
{
    const CommandResult answer = const_cast<DesktopCommandRunner*>(this)->run(QStringLiteral("xdg-mime"),
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme},
        QByteArray(), 5000);
    return answer.succeeded() ? QString::fromUtf8(answer.output).trimmed() : QString();
}

} // namespace handoff
