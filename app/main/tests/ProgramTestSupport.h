#pragma once

// What the tests of the program as a process share: a bounded poll, running
// a tool for its output, reading a file whole, the program's windows on the
// X server.

#include "testsupport/Eventually.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace programtest {

// testsupport's poll with the program's start-up in mind: 20 s unless told.
inline bool eventually(const std::function<bool()>& done, int limitMs = 20000)
{
    return testsupport::eventually(done, std::chrono::milliseconds(limitMs));
}

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

inline QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Ends a process that may still run: asked first, killed when it has not
// ended within 20 s.
inline void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// What `process` printed so far, gathered into `collected`.
inline const QString& gatherOutput(QProcess& process, QString& collected)
{
    process.waitForReadyRead(50);
    collected += QString::fromLocal8Bit(process.readAll());
    return collected;
}

// Every log file of the program below `home`, one after the other.
inline QString allLogs(const QString& home)
{
    QString text;
    for (QDirIterator it(
             home, {QStringLiteral("*.log")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        text += readAll(it.next());
    return text;
}

// What a start that found everything in place never logs: a skin that did
// not load, and the self-repair that a failed part starts (a request to
// the update server).
inline QStringList startFailures(const QString& logs)
{
    QStringList found;
    for (const char* line : {"Loading skin error", "SELF REPAIRING", "cannot load library"})
        if (logs.contains(QLatin1String(line)))
            found << QLatin1String(line);
    return found;
}

// The windows of process `pid` that the X server shows now: ids of viewable
// windows of class "quillpad" titled `title` (other tests may show windows
// on the same server at the same time).
inline QStringList viewableWindows(const QString& title, qint64 pid)
{
    QStringList ids;
    const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    const QRegularExpression line(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"%1\": \\(\"quillpad\" ").arg(QRegularExpression::escape(title)));
    for (const QString& row : tree.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(row);
        if (!match.hasMatch())
            continue;
        const QString id = match.captured(1);
        const QString owner
            = run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_PID")});
        if (!owner.contains(QStringLiteral(" = %1").arg(pid)))
            continue;
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        if (info.contains(QLatin1String("Map State: IsViewable")))
            ids << id;
    }
    return ids;
}

} // namespace programtest
