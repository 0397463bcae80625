/*
 * Offers the settings of the group "Driver" through getters generated from the driver key list,
 * with one key table for all objects.
 */
#include "config/ConfigDriver.h"

#include "KeyTableSupport.h"
#include "config/Enums.h"

namespace Utilities {

const ConfigDriver::KeyTable& ConfigDriver::keys()
{
    static const KeyTable table;
    return table;
}

ConfigDriver::ConfigDriver(const QString& profileName)
    : ConfigBase(profileName)
{
    setGroup(QStringLiteral("Driver"));
}

#define QP_DRIVER_GETTER(name, kind, ...) QP_CONFIG_GETTER_DEF(ConfigDriver, name, kind)
QP_CONFIG_DRIVER_KEYS(QP_DRIVER_GETTER)
#undef QP_DRIVER_GETTER

QMap<QString, ConfigProperty> ConfigDriver::propertyMap() const
{
    // Built once and then shared, which is possible because the table does not depend on the
    // profile.
    static const QMap<QString, ConfigProperty> map = propertyMapOf(keys().all());
    return map;
}

QMap<QString, QMetaEnum> ConfigDriver::enumMap() const
{
    return {{keys().mirrorConfiguration.key, Enums::metaEnum("EMirrorConfiguration")}};
}

} // namespace Utilities
