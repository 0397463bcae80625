#include "sysinfo/PowerSupply.h"

#include <algorithm>

namespace platform::sysinfo {

std::vector<PowerSupply> readPowerSupplies(const SystemFiles& files)
{
    std::vector<PowerSupply> supplies;
    const QString folder = QStringLiteral("sys/class/power_supply");
    for (const QString& name : files.list(folder)) {
        const QString base = folder + QLatin1Char('/') + name + QLatin1Char('/');
        PowerSupply supply;
        supply.name = name;
        supply.type = files.readLine(base + QStringLiteral("type")).value_or(QString());
        supply.scope = files.readLine(base + QStringLiteral("scope")).value_or(QString());
        supply.online
            = files.readLine(base + QStringLiteral("online")).value_or(QString()) == QLatin1String("1");
        supplies.push_back(supply);
    }
    return supplies;
}

bool isOnMainsPower(const std::vector<PowerSupply>& supplies)
{
    const bool external = std::any_of(supplies.begin(), supplies.end(), [](const PowerSupply& s) {
        return s.online && s.type != QLatin1String("Battery") && s.scope != QLatin1String("Device");
    });
    const bool battery = std::any_of(supplies.begin(), supplies.end(), [](const PowerSupply& s) {
        return s.type == QLatin1String("Battery") && s.scope != QLatin1String("Device");
    });
    return external || !battery;
}

} // namespace platform::sysinfo
