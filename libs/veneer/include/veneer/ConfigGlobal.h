#pragma once

#include "veneer/ConfigBase.h"
#include "veneer/ConfigKeyTable.h"
#include "veneer/ConfigKeys.h"

#include <QString>

namespace pb_utilities {

// The machine's settings shared by all users (group "Ui" of the machine-wide
// store): the active skin and the active OCR module. Only an installer
// running with administrator rights can usually write them.
class VENEER_EXPORT ConfigGlobal : public ConfigBase {
public:
    ConfigGlobal();
    ~ConfigGlobal();

#define QP_CONFIG_GLOBAL_ACCESSOR_DECL(constant, key, defaultValue, kind, accessor)                          \
    QP_CONFIG_ACCESSOR_DECL_##kind(accessor)
    QP_CONFIG_MACHINE_KEYS(QP_CONFIG_GLOBAL_ACCESSOR_DECL)
#undef QP_CONFIG_GLOBAL_ACCESSOR_DECL

    PropertyMap propertyMap() const override;

    // Every machine key reads its default again. Throws when the store
    // cannot be written.
    void clear();

    // Replaces the user's settings with those the active skin's brand ships:
    // copies every key of the skin's brand-defaults file into the user's
    // store, except the interface and OCR languages, and sets the OCR
    // languages to the system's OCR language followed by "English". Keys
    // the brand file lacks keep the user's values; a brand value that does
    // not fit its key is skipped with a warning. Throws when the user's
    // store cannot be written.
    void restoreUserSettingsToDefault();
};

} // namespace pb_utilities
