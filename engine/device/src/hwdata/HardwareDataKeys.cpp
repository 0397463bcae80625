#include "device/hwdata/HardwareDataKeys.h"

#include <foundation/util/InstalledHook.h>

#include <QFileInfo>

namespace Utilities {

namespace {

InstalledHook<HardwareDataKeySettings>& installedSettings()
{
    static InstalledHook<HardwareDataKeySettings> hook;
    return hook;
}

} // namespace

void setHardwareDataKeySettings(const HardwareDataKeySettings& settings)
{
    installedSettings().install(settings);
}

HardwareDataKeySettings hardwareDataKeySettings()
{
    return installedSettings().current();
}

bool isPublicKeyConfigured(const HardwareDataKeySettings& settings)
{
    if (settings.publicKeyLocation.isEmpty())
        return false;
    const QFileInfo info(settings.publicKeyLocation);
    return info.exists() && info.isFile();
}

} // namespace Utilities
