#pragma once

#include "veneer/MachineSettings.h"
#include "veneer/extension/ConfigBase.h"
#include "veneer/extension/ConfigKeys.h"

namespace pb_utilities::detail {
struct ExtensionTraits;
} // namespace pb_utilities::detail

extern template class VENEER_EXPORT pb_utilities::MachineSettings<Utilities::ExtensionEdition::ConfigBase,
    pb_utilities::detail::ExtensionTraits>;

namespace Utilities {
inline namespace ExtensionEdition {

// The machine's settings as the extensions see them: group "VevoVu" of the
// extensions' machine-wide store, not the program's.
class VENEER_EXPORT ConfigGlobal
    : public pb_utilities::MachineSettings<ConfigBase, pb_utilities::detail::ExtensionTraits> {
public:
    ConfigGlobal();
    ~ConfigGlobal();

    // The first scan-resolution value of the active skin's brand-defaults
    // file, as an int; 0 when the file is missing or has none.
    int getActiveBrandScanResolution() const;
};

} // namespace ExtensionEdition
} // namespace Utilities
