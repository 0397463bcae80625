/*
 * Builds the program's user settings out of the one table QP_CONFIG_USER_KEYS, which is expanded
 * twice: into the row vector and into the accessor definitions. The row vector is built on first
 * use, and the key sets are filtered from it. A new setting therefore belongs in the table, not
 * here.
 */
#include "veneer/ConfigUi.h"

#include "EditionTraits.h"
#include "KeySets.h"
#include "veneer/Enums.h"

namespace pb_utilities {

namespace {

// The program's rows of the user key table.
const detail::UserKeyRows& userKeyRows()
{
    static const detail::UserKeyRows rows = {
#define QP_ROW(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                       \
    QP_CONFIG_IN_PROGRAM_##edition(QP_CONFIG_USER_ROW(configUi::constant, kind, xml, enumeration))
        QP_CONFIG_USER_KEYS(QP_ROW)
#undef QP_ROW
    };
    return rows;
}

} // namespace

PropertyMap detail::ProgramTraits::userKeys()
{
    return allKeys(userKeyRows());
}

QSet<QString> detail::ProgramTraits::secretKeys()
{
    return secretNames(userKeyRows());
}

ConfigUi::ConfigUi()
    : ConfigBase(false)
{
    setGroup(detail::ProgramTraits::group());
    setSecretKeys(detail::ProgramTraits::secretKeys());
}

ConfigUi::~ConfigUi() = default;

#define QP_DEFINE(constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                    \
    QP_CONFIG_IN_PROGRAM_##edition(QP_CONFIG_ACCESSOR_DEF_##kind(ConfigUi, accessor, configUi::constant))
QP_CONFIG_USER_KEYS(QP_DEFINE)
#undef QP_DEFINE

PropertyMap ConfigUi::propertyMap() const
{
    // Holds the XML keys only; ProgramTraits::userKeys() gives the others too, so the two maps are
    // not interchangeable.
    static const PropertyMap keys = detail::xmlKeys(userKeyRows());
    return keys;
}

EnumMap ConfigUi::enumMap() const
{
    return detail::enumerations(userKeyRows());
}

} // namespace pb_utilities
