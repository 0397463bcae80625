#include "LinuxComponents.h"

#include "sysinfo/Processes.h"

namespace System {

bool SystemInfoRuntimeComponentLinux::processTable(QStringList& lines) const
{
    const std::vector<platform::sysinfo::ProcessEntry> processes = platform::sysinfo::readProcesses(m_files);
    if (processes.empty()) {
        lines = QStringList{QString()};
        return false;
    }
    // The columns of a process table of processor share, real user and
    // command, ending in a newline (hence the empty last line).
    QStringList table;
    table.reserve(int(processes.size()) + 2);
    table.append(QStringLiteral("%CPU RUSER    COMMAND"));
    for (const platform::sysinfo::ProcessEntry& process : processes) {
        // Joined, not substituted: a command line may hold "%1"-like text.
        table.append(QStringLiteral("%1").arg(process.cpuPercent, 4, 'f', 1) + QLatin1Char(' ')
            + process.user.leftJustified(8) + QLatin1Char(' ') + process.command);
    }
    table.append(QString());
    lines = table;
    return true;
}

} // namespace System
