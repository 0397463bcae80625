#include "updater/SystemInfoHelper.h"

#include "services/sysinfo/SystemInfo.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QLocale>

#include <cstdlib>

namespace updater {

namespace {

std::function<QString()>& activeSkinId()
{
    static std::function<QString()> source;
    return source;
}

template <typename Read, typename T> T setting(Read read, T fallback)
{
    try {
        return read();
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

void SystemInfoHelper::fillSystemInfo(ComponentSystemInfo& info)
{
    info.setBuildId(QStringLiteral("Quillpad-Master"));
    info.setAppVersion(QStringLiteral("001.002.002.075"));
    {
        System::SystemInfo system;
        info.setOsVersion(system.os()->version());
    }
    info.setOsFamily(QStringLiteral("mac"));
    info.setLang(QLocale::languageToString(QLocale().language()));
    info.setScannerId(setting([] { return pb_utilities::ConfigUi().mouseID(); }, QStringLiteral("none")));
    addProcessorInfo(info);
    addComputerInfo(info);
    addUpdateSettings(info);
    addProductFlags(info);
}

void SystemInfoHelper::addProcessorInfo(ComponentSystemInfo& info)
{
    System::SystemInfo system;
    info.setCpuCores(system.processor()->physicalCores());
    info.setCpuType(cleanBrandString(system.processor()->name()));
    info.setCpuSpeed(system.processor()->maxClockMhz());
    info.setCpu64(true);
}

void SystemInfoHelper::addComputerInfo(ComponentSystemInfo& info)
{
    {
        System::SystemInfo system;
        if (system.video()->isAvailable()) {
            const System::GPUInfo gpu = system.video()->adapter(0);
            info.setVideoRam(qint64(gpu.vram >> 20));
            info.setVideoModel(gpu.name);
            const std::int64_t memory = system.video()->memoryInfo().physicalMemory;
            info.setRam(memory > 0 ? memory >> 20 : 0);
        } else {
            qWarning() << "cannot read the systemInfo.video informations";
        }
    }
    const QDateTime now = QDateTime::currentDateTime();
    info.setTimeZone(timeZoneText(now.offsetFromUtc()));
    System::SystemInfo system;
    info.setPlatformId(machineIdentifier(system.os()->machineUuid()));
}

void SystemInfoHelper::addUpdateSettings(ComponentSystemInfo& info)
{
    info.setUpdateType(
        updateTypeName(setting([] { return pb_utilities::ConfigUi().softwareUpdateType(); }, 0)));
    info.setUpdateFreq(
        updateFrequencyName(setting([] { return pb_utilities::ConfigUi().softwareUpdateFrequency(); }, 1)));
}

void SystemInfoHelper::addProductFlags(ComponentSystemInfo& info)
{
    info.setDevel(isDeveloper());
    info.setBeta(isBeta());
    info.setBrand(activeSkinId() ? activeSkinId()() : brandName());
}

QString SystemInfoHelper::brandName()
{
    return setting([] { return pb_utilities::ConfigGlobal().skinName(); }, QStringLiteral("def"));
}

bool SystemInfoHelper::isBeta()
{
    return setting([] { return pb_utilities::ConfigUi().betaUpdates(); }, false);
}

bool SystemInfoHelper::isDeveloper()
{
    return setting([] { return pb_utilities::ConfigUi().developerVersion(); }, false);
}

void SystemInfoHelper::setActiveSkinId(std::function<QString()> skinId)
{
    activeSkinId() = std::move(skinId);
}

QString SystemInfoHelper::cleanBrandString(const QString& brand)
{
    QString text = QString::fromLatin1(brand.toLatin1().constData());
    text.remove(QLatin1Char('?'));
    for (QChar stop : {QLatin1Char('\n'), QLatin1Char('\r')}) {
        const int at = text.indexOf(stop);
        if (at >= 0)
            text.truncate(at);
    }
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}

QString SystemInfoHelper::timeZoneText(int offsetSeconds)
{
    const int hours = offsetSeconds / 3600;
    return QStringLiteral("UTC%0%1")
        .arg(hours > 0 ? QStringLiteral("+") : QStringLiteral("-"))
        .arg(std::abs(hours));
}

QString SystemInfoHelper::updateTypeName(int setting)
{
    return setting == 0 ? QStringLiteral("silent")
        : setting == 1  ? QStringLiteral("auto")
                        : QStringLiteral("manual");
}

QString SystemInfoHelper::updateFrequencyName(int setting)
{
    return setting == 0 ? QStringLiteral("daily")
        : setting == 1  ? QStringLiteral("weekly")
                        : QStringLiteral("monthly");
}

QString SystemInfoHelper::machineIdentifier(const QString& machineUuid)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("Quillpad update machine identifier\n");
    hash.addData(machineUuid.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace updater
