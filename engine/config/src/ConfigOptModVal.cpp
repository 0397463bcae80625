/*
 * Implements the configuration set stored under the OpticalModuleValidator group. The constructor
 * fixes the group, the key-list macro expands into the getters, and the single table behind keys()
 * also feeds propertyMap() and enumMap().
 */
#include "config/ConfigOptModVal.h"

#include "KeyTableSupport.h"
#include "config/Enums.h"

#include <QDir>
#include <QStandardPaths>

namespace Utilities {

QString ConfigOptModVal::defaultDataPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QDir::separator()
        + QStringLiteral("Quillpad") + QDir::separator() + QStringLiteral("OpticalModuleValidator");
}

const ConfigOptModVal::KeyTable& ConfigOptModVal::keys()
{
    // Built on the first call and kept for the rest of the run, so references to its keys stay
    // valid.
    static const KeyTable table;
    return table;
}

ConfigOptModVal::ConfigOptModVal(const QString& profileName)
    : ConfigBase(profileName)
{
    setGroup(QStringLiteral("OpticalModuleValidator"));
}

#define QP_OPTMODVAL_GETTER(name, kind, ...) QP_CONFIG_GETTER_DEF(ConfigOptModVal, name, kind)
QP_CONFIG_OPTMODVAL_KEYS(QP_OPTMODVAL_GETTER)
#undef QP_OPTMODVAL_GETTER

QMap<QString, ConfigProperty> ConfigOptModVal::propertyMap() const
{
    static const QMap<QString, ConfigProperty> map = propertyMapOf(keys().all());
    return map;
}

QMap<QString, QMetaEnum> ConfigOptModVal::enumMap() const
{
    return {{keys().autoSaveMode.key, Enums::metaEnum("EAutoSaveMode")}};
}

} // namespace Utilities
