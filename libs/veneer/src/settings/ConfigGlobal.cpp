/*
 * Opens the settings store as global and selects the group that the user's settings use too.
 */
#include "veneer/ConfigGlobal.h"

#include "BrandDefaults.h"
#include "KeySets.h"
#include "ProgramEdition.h"

#include <QDebug>

#include "ConfigGlobalShared.inc"

namespace pb_utilities {

ConfigGlobal::ConfigGlobal()
    : ConfigBase(true)
{
    setGroup(detail::ProgramTraits::group());
}

} // namespace pb_utilities
