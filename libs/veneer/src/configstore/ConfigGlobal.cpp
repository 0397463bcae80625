/*
 * Instantiates the machine settings class for the program and selects the group that its traits
 * name.
 */
#include "veneer/ConfigGlobal.h"

#include "MachineSettingsDefinitions.h"

namespace pb_utilities {

template class MachineSettings<ConfigBase, detail::ProgramTraits>;

ConfigGlobal::ConfigGlobal()
    : MachineSettings(true)
{
    setGroup(detail::ProgramTraits::group());
}

ConfigGlobal::~ConfigGlobal() = default;

} // namespace pb_utilities
