#pragma once

#include "config/ConfigProperty.h"

#include <QMap>

#include <vector>

namespace Utilities {

// The property map of a key table: key text to property, in key-text order.
inline QMap<QString, ConfigProperty> propertyMapOf(const std::vector<const ConfigKey*>& keys)
{
    QMap<QString, ConfigProperty> map;
    for (const ConfigKey* key : keys)
        map.insert(key->key, key->property);
    return map;
}

} // namespace Utilities
