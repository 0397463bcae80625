#include "veneer/extension/ConfigGlobal.h"

#include "ExtensionEdition.h"
#include "settings/BrandDefaults.h"
#include "settings/KeySets.h"

#include <QDebug>

#include "settings/ConfigGlobalShared.inc"

namespace Utilities {
inline namespace ExtensionEdition {

using pb_utilities::detail::ExtensionTraits;

ConfigGlobal::ConfigGlobal()
    : ConfigBase(QString(), true)
{
    setGroup(ExtensionTraits::group());
}

int ConfigGlobal::getActiveBrandScanResolution() const
{
    return pb_utilities::detail::brandScanResolution(ExtensionTraits::stores(), skinName());
}

} // namespace ExtensionEdition
} // namespace Utilities
