#include "veneer/extension/ConfigGlobal.h"

#include "settings/BrandDefaults.h"
#include "settings/KeySets.h"

#include <QDebug>

namespace Utilities {
inline namespace ExtensionEdition {

ConfigGlobal::ConfigGlobal()
    : ConfigBase(QString(), true)
{
    setGroup(QStringLiteral("VevoVu"));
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
    namespace detail = pb_utilities::detail;
    detail::restoreBrandDefaults(detail::extensionEdition(), skin,
        {QStringLiteral("VevoVu"), detail::extensionUserKeys(), detail::extensionSecretKeys()});
}

int ConfigGlobal::getActiveBrandScanResolution() const
{
    return pb_utilities::detail::brandScanResolution(pb_utilities::detail::extensionEdition(), skinName());
}

} // namespace ExtensionEdition
} // namespace Utilities
