#pragma once

#include "veneer/ConfigProperty.h"

#include <QMetaEnum>
#include <QSet>
#include <QString>

#include <string_view>
#include <vector>

// Key sets of the key table that the settings classes of both editions
// build from their rows.
namespace pb_utilities::detail {

// A row of the user key table as an edition keeps it.
struct UserKeyRow {
    ConfigKey key;
    // Exported and imported by XML.
    bool xml;
    // Kept in the desktop keyring.
    bool secret;
    // The enumeration that names the key's values; invalid for the others.
    QMetaEnum enumeration;
};
using UserKeyRows = std::vector<UserKeyRow>;

template <typename E> QMetaEnum enumerationOf()
{
    return QMetaEnum::fromType<E>();
}
template <> inline QMetaEnum enumerationOf<void>()
{
    return QMetaEnum();
}

// Every key of the rows, the XML keys, the names of the secret keys and the
// enumerations of the enumeration-valued keys.
PropertyMap allKeys(const UserKeyRows& rows);
PropertyMap xmlKeys(const UserKeyRows& rows);
QSet<QString> secretNames(const UserKeyRows& rows);
EnumMap enumerations(const UserKeyRows& rows);

} // namespace pb_utilities::detail

// Row expanders shared by the settings classes.
#define QP_CONFIG_ADD_KEY(keys, constant) (keys).emplace(constant.first, constant.second);
// A UserKeyRow from the columns of a row of QP_CONFIG_USER_KEYS; the
// enumeration resolves where the row is expanded.
#define QP_CONFIG_USER_ROW(constant, kind, xml, enumeration)                                                 \
    ::pb_utilities::detail::UserKeyRow{constant, std::string_view(#xml) == "Xml",                            \
        std::string_view(#kind) == "Secret", ::pb_utilities::detail::enumerationOf<enumeration>()},
