#include "veneer/ConfigUi.h"

#include "KeySets.h"
#include "veneer/Enums.h"

namespace pb_utilities {

namespace detail {

PropertyMap programUserKeys()
{
    PropertyMap keys;
#define QP_ADD(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_PROGRAM_##edition(QP_CONFIG_ADD_KEY(keys, configUi::constant))
    QP_CONFIG_USER_KEYS(QP_ADD)
#undef QP_ADD
    return keys;
}

QSet<QString> programSecretKeys()
{
    QSet<QString> names;
#define QP_ADD(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_PROGRAM_##edition(                                                                          \
        QP_CONFIG_IF_SECRET_##kind(QP_CONFIG_ADD_SECRET(names, configUi::constant)))
    QP_CONFIG_USER_KEYS(QP_ADD)
#undef QP_ADD
    return names;
}

} // namespace detail

ConfigUi::ConfigUi()
    : ConfigBase(false)
{
    setGroup(QStringLiteral("Ui"));
    setSecretKeys(detail::programSecretKeys());
}

ConfigUi::~ConfigUi() = default;

#define QP_DEFINE(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                    \
    QP_CONFIG_IN_PROGRAM_##edition(QP_CONFIG_ACCESSOR_DEF_##kind(ConfigUi, accessor, configUi::constant))
QP_CONFIG_USER_KEYS(QP_DEFINE)
#undef QP_DEFINE

PropertyMap ConfigUi::propertyMap() const
{
    static const PropertyMap keys = [] {
        PropertyMap map;
#define QP_ADD(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_PROGRAM_##edition(QP_CONFIG_IF_XML_##xml(QP_CONFIG_ADD_KEY(map, configUi::constant)))
        QP_CONFIG_USER_KEYS(QP_ADD)
#undef QP_ADD
        return map;
    }();
    return keys;
}

EnumMap ConfigUi::enumMap() const
{
    EnumMap map;
#define QP_ADD(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_PROGRAM_##edition(detail::addEnumeration<enumeration>(map, configUi::constant.first);)
    QP_CONFIG_USER_KEYS(QP_ADD)
#undef QP_ADD
    return map;
}

} // namespace pb_utilities
