#pragma once

#include "veneer/ConfigProperty.h"

#include <QMetaEnum>
#include <QSet>
#include <QString>

// Key sets of the key table that the settings classes of both editions
// build from its rows.
namespace pb_utilities::detail {

// Adds the enumeration of an enumeration-valued key; rows without one name
// void.
template <typename E> inline void addEnumeration(EnumMap& map, const QString& key)
{
    map.emplace(key, QMetaEnum::fromType<E>());
}
template <> inline void addEnumeration<void>(EnumMap&, const QString&)
{
}

} // namespace pb_utilities::detail

// Row expanders shared by the settings classes.
#define QP_CONFIG_ADD_KEY(keys, constant) (keys).emplace(constant.first, constant.second);
#define QP_CONFIG_ADD_SECRET(names, constant) (names).insert(constant.first);
