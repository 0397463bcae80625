#pragma once

#include "veneer/ConfigKeyTable.h"
#include "veneer/extension/ConfigBase.h"
#include "veneer/extension/ConfigKeys.h"

#include <QPoint>
#include <QString>
#include <QStringList>

namespace Utilities {
inline namespace ExtensionEdition {

// The user's settings as the extensions see them (group "VevoVu" of the
// extensions' user store, and of a profile's store): one typed accessor per
// key of configVevoVu, as in pb_utilities::ConfigUi.
class VENEER_EXPORT ConfigVevoVu : public ConfigBase {
public:
    explicit ConfigVevoVu(const QString& profile);
    virtual ~ConfigVevoVu();

#define QP_CONFIG_VEVOVU_ACCESSOR_DECL(                                                                      \
    constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                                  \
    QP_CONFIG_IN_EXTENSION_##edition(QP_CONFIG_ACCESSOR_DECL_##kind(accessor))
    QP_CONFIG_USER_KEYS(QP_CONFIG_VEVOVU_ACCESSOR_DECL)
#undef QP_CONFIG_VEVOVU_ACCESSOR_DECL

    // An extension is chosen unless the choice is "none"; an empty choice
    // counts as chosen.
    bool singleSwipeEnabled() const;
    bool automaticOpenEnabled() const;

    // The 67 keys that XML carries.
    PropertyMap propertyMap() const override;
    // The seven enumeration-valued keys (scannerType on Utilities::Enums).
    EnumMap enumMap() const override;
};

} // namespace ExtensionEdition
} // namespace Utilities
