#pragma once

#include "veneer/ConfigKeyTable.h"
#include "veneer/ConfigProperty.h"

#include <QString>

namespace pb_utilities {

// The machine's settings (the active skin, the active OCR module, the
// packages' public key …) over the settings base of an edition: the program
// and the extensions keep the same machine keys, each in its own
// machine-wide store. `Edition` names where the edition's stores and user
// settings are; both editions instantiate this once, in libveneer.
template <class EditionBase, class Edition> class MachineSettings : public EditionBase {
public:
    using EditionBase::get;
    using EditionBase::variantToBool;

#define QP_CONFIG_MACHINE_ACCESSOR_DECL(constant, key, defaultValue, kind, accessor)                         \
    QP_CONFIG_ACCESSOR_DECL_##kind(accessor)
    QP_CONFIG_MACHINE_KEYS(QP_CONFIG_MACHINE_ACCESSOR_DECL)
#undef QP_CONFIG_MACHINE_ACCESSOR_DECL

    PropertyMap propertyMap() const override;

    // Every machine key reads its default again. Throws when the store
    // cannot be written.
    void clear();

    // Replaces the user's settings with those the active skin's brand ships:
    // copies every key of the skin's brand-defaults file into the edition's
    // user store, except the interface and OCR languages, and sets the OCR
    // languages to the system's OCR language followed by "English". Keys
    // the brand file lacks keep the user's values; a brand value that does
    // not fit its key is skipped with a warning. Throws when the user's
    // store cannot be written.
    void restoreUserSettingsToDefault();

protected:
    using EditionBase::EditionBase;
    ~MachineSettings() = default;
};

} // namespace pb_utilities
