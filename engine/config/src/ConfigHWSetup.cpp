/*
 * Offers the settings of the group "HWSetup", whose product, vendor and odm texts ConfigManager
 * turns into numbers; each object has its own key table.
 */
#include "config/ConfigHWSetup.h"

#include "KeyTableSupport.h"

namespace Utilities {

ConfigHWSetup::ConfigHWSetup(const QString& profileName)
    : ConfigBase(profileName)
{
    setGroup(QStringLiteral("HWSetup"));
}

#define QP_HWSETUP_GETTER(name, kind, ...) QP_CONFIG_GETTER_DEF(ConfigHWSetup, name, kind)
QP_CONFIG_HWSETUP_KEYS(QP_HWSETUP_GETTER)
#undef QP_HWSETUP_GETTER

QMap<QString, ConfigProperty> ConfigHWSetup::propertyMap() const
{
    return propertyMapOf(m_keys.all());
}

} // namespace Utilities
