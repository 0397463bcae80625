#include "veneer/extension/ConfigVevoVu.h"

#include "settings/KeySets.h"
#include "veneer/extension/Enums.h"

namespace pb_utilities::detail {

PropertyMap extensionUserKeys()
{
    PropertyMap keys;
#define QP_ADD(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_EXTENSION_##edition(QP_CONFIG_ADD_KEY(keys, configVevoVu::constant))
    QP_CONFIG_USER_KEYS(QP_ADD)
#undef QP_ADD
    return keys;
}

QSet<QString> extensionSecretKeys()
{
    QSet<QString> names;
#define QP_ADD(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_EXTENSION_##edition(                                                                        \
        QP_CONFIG_IF_SECRET_##kind(QP_CONFIG_ADD_SECRET(names, configVevoVu::constant)))
    QP_CONFIG_USER_KEYS(QP_ADD)
#undef QP_ADD
    return names;
}

} // namespace pb_utilities::detail

namespace Utilities {
inline namespace ExtensionEdition {

ConfigVevoVu::ConfigVevoVu(const QString& profile)
    : ConfigBase(profile, false)
{
    setGroup(QStringLiteral("VevoVu"));
    setSecretKeys(pb_utilities::detail::extensionSecretKeys());
}

ConfigVevoVu::~ConfigVevoVu() = default;

#define QP_DEFINE(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                    \
    QP_CONFIG_IN_EXTENSION_##edition(                                                                        \
        QP_CONFIG_ACCESSOR_DEF_##kind(ConfigVevoVu, accessor, configVevoVu::constant))
QP_CONFIG_USER_KEYS(QP_DEFINE)
#undef QP_DEFINE

bool ConfigVevoVu::singleSwipeEnabled() const
{
    return singleSwipePlugin() != configVevoVu::noneValue;
}

bool ConfigVevoVu::automaticOpenEnabled() const
{
    return automaticOpenPlugin() != configVevoVu::noneValue;
}

PropertyMap ConfigVevoVu::propertyMap() const
{
    static const PropertyMap keys = [] {
        PropertyMap map;
#define QP_ADD(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_EXTENSION_##edition(QP_CONFIG_IF_XML_##xml(QP_CONFIG_ADD_KEY(map, configVevoVu::constant)))
        QP_CONFIG_USER_KEYS(QP_ADD)
#undef QP_ADD
        return map;
    }();
    return keys;
}

EnumMap ConfigVevoVu::enumMap() const
{
    EnumMap map;
#define QP_ADD(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_EXTENSION_##edition(                                                                        \
        pb_utilities::detail::addEnumeration<enumeration>(map, configVevoVu::constant.first);)
    QP_CONFIG_USER_KEYS(QP_ADD)
#undef QP_ADD
    return map;
}

} // namespace ExtensionEdition
} // namespace Utilities
