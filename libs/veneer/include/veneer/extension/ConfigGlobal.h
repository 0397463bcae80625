#pragma once

#include "veneer/ConfigKeyTable.h"
#include "veneer/extension/ConfigBase.h"
#include "veneer/extension/ConfigKeys.h"

#include <QString>

namespace Utilities {
inline namespace ExtensionEdition {

// The machine's settings as the extensions see them: group "VevoVu" of the
// extensions' machine-wide store, not the program's.
class VENEER_EXPORT ConfigGlobal : public ConfigBase {
public:
    ConfigGlobal();
    ~ConfigGlobal();

#define QP_CONFIG_EXT_GLOBAL_ACCESSOR_DECL(constant, key, defaultValue, kind, accessor)                      \
    QP_CONFIG_ACCESSOR_DECL_##kind(accessor)
    QP_CONFIG_MACHINE_KEYS(QP_CONFIG_EXT_GLOBAL_ACCESSOR_DECL)
#undef QP_CONFIG_EXT_GLOBAL_ACCESSOR_DECL

    PropertyMap propertyMap() const override;
    void clear();
    // As pb_utilities::ConfigGlobal::restoreUserSettingsToDefault, with the
    // extensions' brand-defaults file and user store.
    void restoreUserSettingsToDefault();
    // The first scan-resolution value of the active skin's brand-defaults
    // file, as an int; 0 when the file is missing or has none.
    int getActiveBrandScanResolution() const;
};

} // namespace ExtensionEdition
} // namespace Utilities
