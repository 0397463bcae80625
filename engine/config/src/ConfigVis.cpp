/*
 * Implements the configuration set stored under the Visualizer group: the constructor selects the
 * group, while the getters and the property map come from one shared list of keys.
 */
#include "config/ConfigVis.h"

#include "KeyTableSupport.h"

namespace Utilities {

const ConfigVis::KeyTable& ConfigVis::keys()
{
    static const KeyTable table;
    return table;
}

ConfigVis::ConfigVis(const QString& profileName)
    : ConfigBase(profileName)
{
    setGroup(QStringLiteral("Visualizer"));
}

#define QP_VIS_GETTER(name, kind, ...) QP_CONFIG_GETTER_DEF(ConfigVis, name, kind)
QP_CONFIG_VIS_KEYS(QP_VIS_GETTER)
#undef QP_VIS_GETTER

QMap<QString, ConfigProperty> ConfigVis::propertyMap() const
{
    static const QMap<QString, ConfigProperty> map = propertyMapOf(keys().all());
    return map;
}

} // namespace Utilities
