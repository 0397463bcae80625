#include "veneer/assets/WirelessUiManager.h"

namespace {

// The skin names its platform-specific images with this word.
const QLatin1String kPlatformWord("mac");

} // namespace

WirelessUiManager::WirelessUiManager()
    : m_platform(kPlatformWord)
{
}

WirelessUiManager::~WirelessUiManager() = default;

void WirelessUiManager::init()
{
    m_platform = kPlatformWord;
}
