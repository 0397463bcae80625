#include "sysinfo/MemInfo.h"

#include "KeyValueLines.h"

#include <limits>

namespace platform::sysinfo {

namespace {

std::optional<std::uint64_t> bytesOf(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    bool ok = false;
    const qulonglong number = parts[0].toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (parts.size() == 1)
        return number;
    if (parts[1] != QLatin1String("kB") || number > std::numeric_limits<std::uint64_t>::max() / 1024)
        return std::nullopt;
    return std::uint64_t(number) * 1024;
}

} // namespace

MemInfo readMemInfo(const SystemFiles& files)
{
    MemInfo info;
    const std::optional<QByteArray> data = files.read(QStringLiteral("proc/meminfo"));
    if (!data)
        return info;
    forEachKeyValueLine(*data, ':', [&info](const QString& key, const QString& value) {
        if (key == QLatin1String("MemTotal"))
            info.total = bytesOf(value);
        else if (key == QLatin1String("MemFree"))
            info.free = bytesOf(value);
        else if (key == QLatin1String("Inactive"))
            info.inactive = bytesOf(value);
        else if (key == QLatin1String("MemAvailable"))
            info.available = bytesOf(value);
    });
    return info;
}

} // namespace platform::sysinfo
