/*
 * Offers the settings of the group "Core" through getters generated from one key list; the key
 * table and the property map are built on first use and shared by all objects.
 */
#include "config/ConfigCore.h"

#include "KeyTableSupport.h"

namespace Utilities {

const ConfigCore::KeyTable& ConfigCore::keys()
{
    static const KeyTable table;
    return table;
}

ConfigCore::ConfigCore(const QString& profileName)
    : ConfigBase(profileName)
{
    setGroup(QStringLiteral("Core"));
}

#define QP_CORE_GETTER(name, kind, ...) QP_CONFIG_GETTER_DEF(ConfigCore, name, kind)
QP_CONFIG_CORE_KEYS(QP_CORE_GETTER)
#undef QP_CORE_GETTER

QMap<QString, ConfigProperty> ConfigCore::propertyMap() const
{
    static const QMap<QString, ConfigProperty> map = [] {
        QMap<QString, ConfigProperty> properties = propertyMapOf(keys().all());
        // With this key left out of the map, export does not write it and import skips its element
        // as unknown.
        properties.remove(keys().nImagesToScanMaxObsolete.key);
        return properties;
    }();
    return map;
}

QMap<QString, QMetaEnum> ConfigCore::enumMap() const
{
    return {
        {keys().fastTrackStrategy.key, Enums::metaEnum("EFastTrackStrategy")},
        {keys().qualityTrackStrategy.key, Enums::metaEnum("EQualityTrackStrategy")},
        {keys().painterType.key, Enums::metaEnum("EPainterType")},
    };
}

} // namespace Utilities
