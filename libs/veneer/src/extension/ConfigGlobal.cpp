#include "veneer/extension/ConfigGlobal.h"

#include "configstore/MachineSettingsDefinitions.h"

template class pb_utilities::MachineSettings<Utilities::ExtensionEdition::ConfigBase,
    pb_utilities::detail::ExtensionTraits>;

namespace Utilities {
inline namespace ExtensionEdition {

using pb_utilities::detail::ExtensionTraits;

ConfigGlobal::ConfigGlobal()
    : MachineSettings(QString(), true)
{
    setGroup(ExtensionTraits::group());
}

ConfigGlobal::~ConfigGlobal() = default;

int ConfigGlobal::getActiveBrandScanResolution() const
{
    return pb_utilities::detail::brandScanResolution(ExtensionTraits::stores(), skinName());
}

} // namespace ExtensionEdition
} // namespace Utilities
