#include "testsupport/ProcessEnd.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>

namespace testsupport {

namespace {

// The processor time the process has used so far (user and system, in clock
// ticks), or -1 once it is gone.
long long processorTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name, in parentheses, may hold spaces: the fields are
    // counted from its end, where the third (the state) begins.
    const int nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    constexpr int kUserTime = 14 - 3, kSystemTime = 15 - 3;
    if (fields.size() <= kSystemTime)
        return -1;
    return fields[kUserTime].toLongLong() + fields[kSystemTime].toLongLong();
}

} // namespace

bool endsWhileBusy(QProcess& process, std::chrono::milliseconds idle, std::chrono::milliseconds limit)
{
    QElapsedTimer since;
    since.start();
    QElapsedTimer still;
    still.start();
    long long ticks = processorTicks(process.processId());
    while (!process.waitForFinished(250)) {
        if (process.state() == QProcess::NotRunning)
            return true;
        const long long now = processorTicks(process.processId());
        if (now != ticks) {
            ticks = now;
            still.restart();
        }
        if (still.elapsed() >= idle.count() || since.elapsed() >= limit.count())
            return false;
    }
    return true;
}

} // namespace testsupport
