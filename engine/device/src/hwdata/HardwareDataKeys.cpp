#include "device/hwdata/HardwareDataKeys.h"

#include <QFileInfo>

#include <mutex>

namespace Utilities {

namespace {

std::mutex& settingsLock()
{
    static std::mutex lock;
    return lock;
}

HardwareDataKeySettings& installedSettings()
{
    static HardwareDataKeySettings settings;
    return settings;
}

} // namespace

void setHardwareDataKeySettings(const HardwareDataKeySettings& settings)
{
    std::lock_guard<std::mutex> guard(settingsLock());
    installedSettings() = settings;
}

HardwareDataKeySettings hardwareDataKeySettings()
{
    std::lock_guard<std::mutex> guard(settingsLock());
    return installedSettings();
}

bool isPublicKeyConfigured(const HardwareDataKeySettings& settings)
{
    if (settings.publicKeyLocation.isEmpty())
        return false;
    const QFileInfo info(settings.publicKeyLocation);
    return info.exists() && info.isFile();
}

} // namespace Utilities
