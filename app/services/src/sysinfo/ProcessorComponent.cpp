/*
 * Describes the processor from the record that readCpuInfo returns. Nothing is kept between calls,
 * so each getter reads again and picks its field. Empty texts become the not-available text, while
 * numbers are passed on as read.
 */
#include "LinuxComponents.h"

#include "sysinfo/CpuInfo.h"

namespace System {

namespace {

QString orNotAvailable(const QString& text)
{
    return text.isEmpty() ? notAvailableText() : text;
}

} // namespace

// Answers just yes or no; architecture() is the method that looks at hasFlags to tell a missing
// flag list from a missing flag.
bool SystemInfoProcessorComponentLinux::hasFlag(const char* flag) const
{
    return platform::sysinfo::readCpuInfo(m_files).flags.contains(QLatin1String(flag));
}

QString SystemInfoProcessorComponentLinux::architecture() const
{
    const platform::sysinfo::CpuInfo cpu = platform::sysinfo::readCpuInfo(m_files);
    // Has to come before the "lm" test, where a missing list would pass for a 32-bit processor.
    if (!cpu.hasFlags)
        return notAvailableText();
    // "lm" (long mode) marks the 64-bit extension of x86.
    return cpu.flags.contains(QStringLiteral("lm")) ? QStringLiteral("EM64T") : QStringLiteral("x86");
}

QString SystemInfoProcessorComponentLinux::identifier() const
{
    // One read for all three numbers, so that they belong to the same record: 6, 158 and 10 give
    // "Family 6 Model 158 Stepping 10".
    const platform::sysinfo::CpuInfo cpu = platform::sysinfo::readCpuInfo(m_files);
    return QStringLiteral("Family %1 Model %2 Stepping %3")
        .arg(std::int32_t(cpu.family))
        .arg(std::int32_t(cpu.model))
        .arg(std::int32_t(cpu.stepping));
}

QString SystemInfoProcessorComponentLinux::family() const
{
    return QString::number(platform::sysinfo::readCpuInfo(m_files).family);
}

QString SystemInfoProcessorComponentLinux::name() const
{
    return orNotAvailable(platform::sysinfo::readCpuInfo(m_files).modelName);
}

QString SystemInfoProcessorComponentLinux::vendor() const
{
    return orNotAvailable(platform::sysinfo::readCpuInfo(m_files).vendor);
}

std::uint32_t SystemInfoProcessorComponentLinux::maxClockMhz() const
{
    return platform::sysinfo::readCpuInfo(m_files).maxClockMhz;
}

int SystemInfoProcessorComponentLinux::physicalCores() const
{
    return platform::sysinfo::readCpuInfo(m_files).physicalCores;
}

int SystemInfoProcessorComponentLinux::logicalCores() const
{
    return platform::sysinfo::readCpuInfo(m_files).logicalCores;
}

} // namespace System
