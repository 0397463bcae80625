#pragma once

#include "sysinfo/SystemFiles.h"

#include <QHash>
#include <QString>

#include <vector>

namespace platform::sysinfo {

// One running process as /proc describes it.
struct ProcessEntry {
    int pid = 0;
    QString user; // the real user's name, else the user id in decimal
    double cpuPercent = 0; // processor time over lifetime, in percent
    QString command; // the command line; "[name]" for kernel threads
};

// Every process readable in /proc, by process id. A process that ends while
// it is read is left out. Empty when /proc cannot be listed.
std::vector<ProcessEntry> readProcesses(const SystemFiles& files);

// User names by user id from /etc/passwd.
QHash<uint, QString> readUserNames(const SystemFiles& files);

} // namespace platform::sysinfo
