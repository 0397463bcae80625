#pragma once

#include "sysinfo/SystemFiles.h"

#include <QString>
#include <vector>

namespace platform::sysinfo {

// One entry of /sys/class/power_supply.
struct PowerSupply {
    QString name;
    QString type; // "Mains", "Battery", "USB", ...
    QString scope; // "Device" for the batteries of mice and keyboards
    bool online = false;
};

std::vector<PowerSupply> readPowerSupplies(const SystemFiles& files);

// Whether the machine draws mains power now: a mains or USB supply is online,
// or the machine has no battery at all (desktops often list no supply).
bool isOnMainsPower(const std::vector<PowerSupply>& supplies);

} // namespace platform::sysinfo
