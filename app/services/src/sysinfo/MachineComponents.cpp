// The main board and the power source: both read what the firmware and the
// power-supply drivers describe.
#include "LinuxComponents.h"

#include "sysinfo/OsInfo.h"
#include "sysinfo/PowerSupply.h"

namespace System {

namespace {

QString dmiText(const SystemFiles& files, const char* field)
{
    const QString text = platform::sysinfo::dmiField(files, QLatin1String(field));
    return text.isEmpty() ? notAvailableText() : text;
}

} // namespace

QString SystemInfoMotherBoardComponentLinux::manufacturer() const
{
    return dmiText(m_files, "sys_vendor");
}

QString SystemInfoMotherBoardComponentLinux::model() const
{
    return dmiText(m_files, "product_name");
}

QString SystemInfoMotherBoardComponentLinux::serialNumber() const
{
    // Readable by the administrator only on most systems: "N/A" then.
    return dmiText(m_files, "product_serial");
}

QString SystemInfoPowerComponentLinux::powerSource() const
{
    return platform::sysinfo::isOnMainsPower(platform::sysinfo::readPowerSupplies(m_files))
        ? QStringLiteral("AC powered")
        : QStringLiteral("Battery powered");
}

} // namespace System
