#include "veneer/ConfigGlobal.h"

#include "BrandDefaults.h"
#include "KeySets.h"

#include <QDebug>

namespace pb_utilities {

ConfigGlobal::ConfigGlobal()
    : ConfigBase(true)
{
    setGroup(QStringLiteral("Ui"));
}

ConfigGlobal::~ConfigGlobal() = default;

#define QP_DEFINE(constant, key, defaultValue, kind, accessor)                                               \
    QP_CONFIG_ACCESSOR_DEF_##kind(ConfigGlobal, accessor, configGlobal::constant)
QP_CONFIG_MACHINE_KEYS(QP_DEFINE)
#undef QP_DEFINE

PropertyMap ConfigGlobal::propertyMap() const
{
    PropertyMap map;
#define QP_ADD(constant, ...) QP_CONFIG_ADD_KEY(map, configGlobal::constant)
    QP_CONFIG_MACHINE_KEYS(QP_ADD)
#undef QP_ADD
    return map;
}

void ConfigGlobal::clear()
{
    for (const auto& key : propertyMap())
        resetProperty(key);
}

void ConfigGlobal::restoreUserSettingsToDefault()
{
    const QString skin = skinName();
    if (skin.isEmpty())
        qWarning() << "The active skin name could not be read";
    detail::restoreBrandDefaults(detail::programEdition(), skin,
        {QStringLiteral("Ui"), detail::programUserKeys(), detail::programSecretKeys()});
}

} // namespace pb_utilities
