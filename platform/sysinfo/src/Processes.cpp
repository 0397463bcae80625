#include "sysinfo/Processes.h"

#include "KeyValueLines.h"

#include <unistd.h>

#include <algorithm>

namespace platform::sysinfo {

namespace {

struct ProcessTimes {
    double cpuSeconds = 0;
    double startSeconds = 0;
};

// The fields of /proc/PID/stat after the command name, which is in brackets
// and may itself hold blanks and brackets.
std::optional<ProcessTimes> readTimes(const QByteArray& stat, double ticksPerSecond)
{
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // After the name: state(3) ... utime(14) stime(15) ... starttime(22).
    constexpr int kUtime = 14 - 3, kStime = 15 - 3, kStart = 22 - 3;
    if (fields.size() <= kStart)
        return std::nullopt;
    bool okUser = false, okSystem = false, okStart = false;
    const double user = fields[kUtime].toDouble(&okUser);
    const double system = fields[kStime].toDouble(&okSystem);
    const double start = fields[kStart].toDouble(&okStart);
    if (!okUser || !okSystem || !okStart)
        return std::nullopt;
    return ProcessTimes{(user + system) / ticksPerSecond, start / ticksPerSecond};
}

std::optional<uint> realUserId(const QByteArray& status)
{
    std::optional<uint> uid;
    forEachKeyValueLine(status, ':', [&uid](const QString& key, const QString& value) {
        if (key != QLatin1String("Uid") || uid)
            return;
        bool ok = false;
        const uint id = value.section(QLatin1Char('\t'), 0, 0).trimmed().toUInt(&ok);
        if (ok)
            uid = id;
    });
    return uid;
}

QString commandLine(const QByteArray& cmdline, const QByteArray& stat)
{
    QByteArray arguments = cmdline;
    while (arguments.endsWith('\0'))
        arguments.chop(1);
    if (!arguments.isEmpty())
        return QString::fromLocal8Bit(arguments.replace('\0', ' '));
    // Kernel threads have no command line: show their name as process tables do.
    const int open = stat.indexOf('(');
    const int close = stat.lastIndexOf(')');
    if (open < 0 || close <= open)
        return QString();
    return QLatin1Char('[') + QString::fromLocal8Bit(stat.mid(open + 1, close - open - 1)) + QLatin1Char(']');
}

} // namespace

QHash<uint, QString> readUserNames(const SystemFiles& files)
{
    QHash<uint, QString> names;
    const QByteArray passwd = files.read(QStringLiteral("etc/passwd")).value_or(QByteArray());
    for (const QByteArray& line : passwd.split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3 || fields[0].isEmpty())
            continue;
        bool ok = false;
        const uint uid = fields[2].toUInt(&ok);
        if (ok && !names.contains(uid))
            names.insert(uid, QString::fromUtf8(fields[0]));
    }
    return names;
}

std::vector<ProcessEntry> readProcesses(const SystemFiles& files)
{
    const long ticks = sysconf(_SC_CLK_TCK);
    const double ticksPerSecond = ticks > 0 ? double(ticks) : 100.0;
    const double uptime = files.readLine(QStringLiteral("proc/uptime"))
                              .value_or(QString())
                              .section(QLatin1Char(' '), 0, 0)
                              .toDouble();
    const QHash<uint, QString> userNames = readUserNames(files);

    std::vector<ProcessEntry> processes;
    for (const QString& entry : files.list(QStringLiteral("proc"))) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid || pid <= 0)
            continue;
        const QString base = QStringLiteral("proc/") + entry + QLatin1Char('/');
        const std::optional<QByteArray> stat = files.read(base + QStringLiteral("stat"));
        const std::optional<QByteArray> status = files.read(base + QStringLiteral("status"));
        if (!stat || !status)
            continue;
        ProcessEntry process;
        process.pid = pid;
        if (const std::optional<ProcessTimes> times = readTimes(*stat, ticksPerSecond)) {
            const double lifetime = uptime - times->startSeconds;
            if (lifetime > 0)
                process.cpuPercent = std::max(0.0, times->cpuSeconds / lifetime * 100.0);
        }
        if (const std::optional<uint> uid = realUserId(*status))
            process.user = userNames.value(*uid, QString::number(*uid));
        process.command
            = commandLine(files.read(base + QStringLiteral("cmdline")).value_or(QByteArray()), *stat);
        processes.push_back(process);
    }
    std::sort(processes.begin(), processes.end(),
        [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return processes;
}

} // namespace platform::sysinfo
