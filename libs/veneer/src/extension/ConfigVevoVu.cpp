#include "veneer/extension/ConfigVevoVu.h"

#include "ExtensionEdition.h"
#include "settings/KeySets.h"
#include "veneer/extension/Enums.h"

#include "settings/UserSettingsShared.inc"

namespace Utilities {
inline namespace ExtensionEdition {

using pb_utilities::detail::ExtensionTraits;

ConfigVevoVu::ConfigVevoVu(const QString& profile)
    : ConfigBase(profile, false)
{
    setGroup(ExtensionTraits::group());
    setSecretKeys(ExtensionTraits::secretKeys());
}

ConfigVevoVu::~ConfigVevoVu() = default;

bool ConfigVevoVu::singleSwipeEnabled() const
{
    return singleSwipePlugin() != configVevoVu::noneValue;
}

bool ConfigVevoVu::automaticOpenEnabled() const
{
    return automaticOpenPlugin() != configVevoVu::noneValue;
}

} // namespace ExtensionEdition
} // namespace Utilities
