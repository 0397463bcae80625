#pragma once

#include "sysinfo/SystemFiles.h"

#include <QSet>
#include <QString>

#include <cstdint>

namespace platform::sysinfo {

// The processor as the kernel describes it (/proc/cpuinfo and cpufreq).
// Texts are empty and numbers 0 where the kernel does not say.
struct CpuInfo {
    QString vendor; // "vendor_id"
    QString modelName; // "model name"
    std::int64_t family = 0;
    std::int64_t model = 0;
    std::int64_t stepping = 0;
    QSet<QString> flags; // feature flags of the first processor
    bool hasFlags = false; // the kernel lists the features at all
    int logicalCores = 0;
    int physicalCores = 0;
    // Highest clock: cpufreq's maximum, else the highest clock reported now.
    std::uint32_t maxClockMhz = 0;
};

CpuInfo readCpuInfo(const SystemFiles& files);

} // namespace platform::sysinfo
