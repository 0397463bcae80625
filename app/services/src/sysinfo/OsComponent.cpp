/*
 * Supplies the operating-system facts. Distribution, kernel, memory and machine identifier are
 * read through SystemFiles at each call, so they follow the chosen root folder; the user name, the
 * locale and the clock come from the running process and do not. The two memory functions also
 * serve the video component and use 0 for unknown.
 */
#include "LinuxComponents.h"
#include "TimeZoneOffset.h"

#include "sysinfo/MemInfo.h"
#include "sysinfo/OsInfo.h"

#include <QDateTime>
#include <QLocale>
#include <QProcessEnvironment>

namespace System {

namespace {

// Keys the machine identifier to this program, so that what it reports
// cannot be matched with other programs' identifiers or the machine id.
const QByteArray kMachineUuidKey = QByteArrayLiteral("Quillpad");

QString orNotAvailable(const QString& text)
{
    return text.isEmpty() ? notAvailableText() : text;
}

} // namespace

// Counts half hours, then halves the count: 34200 / 1800 is 19, hence "9.5". The 'g' format drops
// trailing zeros, so 7200 gives "2".
QString timeZoneOffsetText(int offsetSeconds)
{
    // The divisor is a double: integer division would cut 20700 / 1800 to 11 before qRound could
    // see 11.5.
    const int halfHours = qRound(offsetSeconds / 1800.0);
    return QStringLiteral("%1").arg(halfHours * 0.5, 0, 'g', 6);
}

// Adds inactive memory to free memory. A missing inactive figure counts as 0, but a missing free
// figure makes the whole result 0, that is, unknown.
std::uint64_t availableMemoryBytes(const SystemFiles& files)
{
    const platform::sysinfo::MemInfo memory = platform::sysinfo::readMemInfo(files);
    if (!memory.free)
        return 0;
    return *memory.free + memory.inactive.value_or(0);
}

std::uint64_t physicalMemoryBytes(const SystemFiles& files)
{
    return platform::sysinfo::readMemInfo(files).total.value_or(0);
}

QString SystemInfoOsComponentLinux::caption() const
{
    return orNotAvailable(platform::sysinfo::osCaption(platform::sysinfo::readOsInfo(m_files)));
}

QString SystemInfoOsComponentLinux::version() const
{
    const platform::sysinfo::OsInfo os = platform::sysinfo::readOsInfo(m_files);
    if (os.kernelName.isEmpty() && os.kernelRelease.isEmpty() && os.machine.isEmpty())
        return notAvailableText();
    // Each missing part is filled on its own, as in "Linux N/A (x86_64)". Passing the three texts
    // in one arg call keeps a "%1" within one of them from being substituted.
    return QStringLiteral("%1 %2 (%3)")
        .arg(orNotAvailable(os.kernelName), orNotAvailable(os.kernelRelease), orNotAvailable(os.machine));
}

std::uint64_t SystemInfoOsComponentLinux::availableMemory() const
{
    return availableMemoryBytes(m_files);
}

float SystemInfoOsComponentLinux::availableMemoryRatio() const
{
    const std::uint64_t total = physicalMemory();
    // A total of 0 means unknown and must not become a divisor.
    return total == 0 ? 0.0f : float(availableMemory()) / float(total);
}

std::uint64_t SystemInfoOsComponentLinux::physicalMemory() const
{
    return physicalMemoryBytes(m_files);
}

QString SystemInfoOsComponentLinux::userName() const
{
    // Gives an empty string, not "N/A", when USER is not set.
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("USER"));
}

QString SystemInfoOsComponentLinux::hostName() const
{
    // Shells seldom export HOSTNAME; the kernel's name is the same text.
    const QString name = QProcessEnvironment::systemEnvironment().value(QStringLiteral("HOSTNAME"));
    return name.isEmpty() ? platform::sysinfo::readOsInfo(m_files).hostName : name;
}

QString SystemInfoOsComponentLinux::machineUuid() const
{
    return orNotAvailable(platform::sysinfo::applicationMachineUuid(
        platform::sysinfo::readOsInfo(m_files).machineId, kMachineUuidKey));
}

QString SystemInfoOsComponent::country() const
{
    return QLocale::countryToString(QLocale().country());
}

QString SystemInfoOsComponent::localTime() const
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

QString SystemInfoOsComponent::localTimeUtc() const
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// QLocale() is the default locale, which the program can change with setDefault; osLanguage asks
// for the system's locale, so the two may differ.
QString SystemInfoOsComponent::language() const
{
    return QLocale::languageToString(QLocale().language());
}

QString SystemInfoOsComponent::osLanguage() const
{
    return QLocale::languageToString(QLocale::system().language());
}

QString SystemInfoOsComponent::timeZoneOffset() const
{
    // The offset in force now, daylight saving time included: the same place may give "1" in
    // winter and "2" in summer.
    return timeZoneOffsetText(QDateTime::currentDateTime().offsetFromUtc());
}

} // namespace System
