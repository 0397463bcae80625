#pragma once

#include "veneer/ConfigBase.h"
#include "veneer/ConfigKeyTable.h"
#include "veneer/ConfigKeys.h"

#include <QPoint>
#include <QString>
#include <QStringList>

namespace pb_utilities {

// The user's own settings (group "Ui" of the user's store): one typed
// accessor per key of configUi, named as in the key table, each returning
// the stored value or the key's default. savePath and selectedFilter have no
// accessor; use get and set. The proxy password lives in the desktop
// keyring.
//
//     const int quality = pb_utilities::ConfigUi().jpegQuality();
class VENEER_EXPORT ConfigUi : public ConfigBase {
public:
    ConfigUi();
    virtual ~ConfigUi();

#define QP_CONFIG_UI_ACCESSOR_DECL(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)   \
    QP_CONFIG_IN_PROGRAM_##edition(QP_CONFIG_ACCESSOR_DECL_##kind(accessor))
    QP_CONFIG_USER_KEYS(QP_CONFIG_UI_ACCESSOR_DECL)
#undef QP_CONFIG_UI_ACCESSOR_DECL

    // The 62 keys that XML carries: all but showNoOcrAvailableWarning,
    // enableScanHistory, pngQuality and the three default-extension keys.
    PropertyMap propertyMap() const override;
    // The seven enumeration-valued keys.
    EnumMap enumMap() const override;
};

} // namespace pb_utilities
