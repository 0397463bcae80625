#include "veneer/extension/ConfigVevoVu.h"

#include "configstore/EditionTraits.h"
#include "configstore/KeySets.h"
#include "veneer/extension/Enums.h"

namespace Utilities {
inline namespace ExtensionEdition {

namespace detail = pb_utilities::detail;
using detail::ExtensionTraits;

namespace {

// The extensions' rows of the user key table.
const detail::UserKeyRows& userKeyRows()
{
    static const detail::UserKeyRows rows = {
#define QP_ROW(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_EXTENSION_##edition(QP_CONFIG_USER_ROW(configVevoVu::constant, kind, xml, enumeration))
        QP_CONFIG_USER_KEYS(QP_ROW)
#undef QP_ROW
    };
    return rows;
}

} // namespace

ConfigVevoVu::ConfigVevoVu(const QString& profile)
    : ConfigBase(profile, false)
{
    setGroup(ExtensionTraits::group());
    setSecretKeys(ExtensionTraits::secretKeys());
}

ConfigVevoVu::~ConfigVevoVu() = default;

#define QP_DEFINE(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                    \
    QP_CONFIG_IN_EXTENSION_##edition(                                                                        \
        QP_CONFIG_ACCESSOR_DEF_##kind(ConfigVevoVu, accessor, configVevoVu::constant))
QP_CONFIG_USER_KEYS(QP_DEFINE)
#undef QP_DEFINE

PropertyMap ConfigVevoVu::propertyMap() const
{
    static const PropertyMap keys = detail::xmlKeys(userKeyRows());
    return keys;
}

EnumMap ConfigVevoVu::enumMap() const
{
    return detail::enumerations(userKeyRows());
}

bool ConfigVevoVu::singleSwipeEnabled() const
{
    return singleSwipePlugin() != configVevoVu::noneValue;
}

bool ConfigVevoVu::automaticOpenEnabled() const
{
    return automaticOpenPlugin() != configVevoVu::noneValue;
}

} // namespace ExtensionEdition
} // namespace Utilities

pb_utilities::PropertyMap pb_utilities::detail::ExtensionTraits::userKeys()
{
    return allKeys(Utilities::ExtensionEdition::userKeyRows());
}

QSet<QString> pb_utilities::detail::ExtensionTraits::secretKeys()
{
    return secretNames(Utilities::ExtensionEdition::userKeyRows());
}
