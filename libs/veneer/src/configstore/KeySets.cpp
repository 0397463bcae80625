/*
 * Filters the user key rows into the maps and name sets that the settings classes ask for; each
 * call builds a fresh container, so a frequent caller does well to keep the result.
 */
#include "KeySets.h"

namespace pb_utilities::detail {

PropertyMap allKeys(const UserKeyRows& rows)
{
    PropertyMap keys;
    for (const UserKeyRow& row : rows)
        keys.emplace(row.key.first, row.key.second);
    return keys;
}

PropertyMap xmlKeys(const UserKeyRows& rows)
{
    PropertyMap keys;
    for (const UserKeyRow& row : rows) {
        if (row.xml)
            keys.emplace(row.key.first, row.key.second);
    }
    return keys;
}

QSet<QString> secretNames(const UserKeyRows& rows)
{
    QSet<QString> names;
    for (const UserKeyRow& row : rows) {
        if (row.secret)
            names.insert(row.key.first);
    }
    return names;
}

EnumMap enumerations(const UserKeyRows& rows)
{
    EnumMap map;
    for (const UserKeyRow& row : rows) {
        // enumerationOf<void>() gives an invalid QMetaEnum, which marks a row without an
        // enumeration.
        if (row.enumeration.isValid())
            map.emplace(row.key.first, row.enumeration);
    }
    return map;
}

} // namespace pb_utilities::detail
