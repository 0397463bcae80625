#pragma once

#include "updater/UpdateRecords.h"

#include <QString>

#include <functional>

namespace updater {

// Fills the description of the installed program and the computer that
// every update request carries. Stateless: each call asks the system, the
// settings and the skin again.
class SystemInfoHelper {
public:
    static void fillSystemInfo(ComponentSystemInfo& info);
    static void addProcessorInfo(ComponentSystemInfo& info);
    static void addComputerInfo(ComponentSystemInfo& info);
    static void addUpdateSettings(ComponentSystemInfo& info);
    static void addProductFlags(ComponentSystemInfo& info);

    // The configured skin (machine setting "skinName").
    static QString brandName();
    static bool isBeta();
    static bool isDeveloper();

    // Where the loaded skin's identifier comes from; until set, the
    // configured skin name.
    static void setActiveSkinId(std::function<QString()> skinId);

    // The pieces, for tests.
    static QString cleanBrandString(const QString& brand);
    // "UTC+1", "UTC-3", "UTC-0" from an offset east of UTC in seconds.
    static QString timeZoneText(int offsetSeconds);
    static QString updateTypeName(int setting);
    static QString updateFrequencyName(int setting);
    // The machine identifier as the update server sees it: a hash, specific
    // to this application, of the machine's own identifier, so the server
    // never learns the identifier itself.
    static QString machineIdentifier(const QString& machineUuid);
};

} // namespace updater
