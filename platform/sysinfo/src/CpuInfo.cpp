#include "sysinfo/CpuInfo.h"

#include "KeyValueLines.h"

#include <QPair>

#include <algorithm>

namespace platform::sysinfo {

namespace {

std::int64_t toNumber(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? value : 0;
}

std::uint32_t cpufreqMaxMhz(const SystemFiles& files)
{
    const std::optional<QString> khz
        = files.readLine(QStringLiteral("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (!khz)
        return 0;
    bool ok = false;
    const qulonglong value = khz->toULongLong(&ok);
    return ok ? std::uint32_t(std::min<qulonglong>(value / 1000, UINT32_MAX)) : 0;
}

} // namespace

CpuInfo readCpuInfo(const SystemFiles& files)
{
    CpuInfo info;
    const std::optional<QByteArray> data = files.read(QStringLiteral("proc/cpuinfo"));
    if (data) {
        // One block of "key : value" lines per logical processor, separated
        // by empty lines; the first block describes the model.
        QSet<QPair<QString, QString>> cores;
        QString physicalId;
        double highestMhz = 0;
        bool firstBlock = true;
        forEachKeyValueLine(*data, ':', [&](const QString& key, const QString& value) {
            if (key.isEmpty()) {
                if (info.logicalCores > 0)
                    firstBlock = false;
                return;
            }
            if (key == QLatin1String("processor")) {
                ++info.logicalCores;
                firstBlock = info.logicalCores == 1;
            } else if (key == QLatin1String("physical id")) {
                physicalId = value;
            } else if (key == QLatin1String("core id")) {
                cores.insert({physicalId, value});
            } else if (key == QLatin1String("cpu MHz")) {
                highestMhz = std::max(highestMhz, value.toDouble());
            } else if (firstBlock) {
                if (key == QLatin1String("vendor_id"))
                    info.vendor = value;
                else if (key == QLatin1String("model name"))
                    info.modelName = value;
                else if (key == QLatin1String("cpu family"))
                    info.family = toNumber(value);
                else if (key == QLatin1String("model"))
                    info.model = toNumber(value);
                else if (key == QLatin1String("stepping"))
                    info.stepping = toNumber(value);
                else if (key == QLatin1String("flags")) {
                    for (const QString& flag : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        info.flags.insert(flag);
                    info.hasFlags = !info.flags.isEmpty();
                }
            }
        });
        // Without topology lines (some virtual machines) every logical
        // processor counts as a core of its own.
        info.physicalCores = cores.isEmpty() ? info.logicalCores : int(cores.size());
        if (highestMhz > 0 && highestMhz < double(UINT32_MAX))
            info.maxClockMhz = std::uint32_t(highestMhz);
    }
    if (const std::uint32_t maxMhz = cpufreqMaxMhz(files))
        info.maxClockMhz = maxMhz;
    return info;
}

} // namespace platform::sysinfo
