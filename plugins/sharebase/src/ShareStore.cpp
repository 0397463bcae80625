#include "sharebase/ShareStore.h"

#include "hubline/PluginKeys.h"
#include "settings/TypedSettings.h"

namespace ShareStore {

const QString kKeepLoginInfos = PluginKeys::KEEP_LOGIN_INFOS;

std::unique_ptr<QSettings> open(const QString& serviceId)
{
    return platform::settings::openStore(
        QSettings::UserScope, QStringLiteral("Pebble Cord"), QStringLiteral("extensions/") + serviceId);
}

std::unique_ptr<QSettings> openMachine()
{
    return platform::settings::openStore(
        QSettings::SystemScope, QStringLiteral("Pebble Cord"), QStringLiteral("extensions/Share"));
}

const QStringList& hostKeys()
{
    static const QStringList keys{PluginKeys::LANGUAGE, PluginKeys::STAY_ALWAYS_ON_TOP, PluginKeys::LOG_PATH,
        PluginKeys::PASTE_SIZE, PluginKeys::PLUGIN_DLL_PATH, PluginKeys::PROPOSED_IMG_QUALITY,
        PluginKeys::DLL_PATH, PluginKeys::FRAMEWORKS_PATH, PluginKeys::QT_PLUGINS_PATH};
    return keys;
}

void removePluginKeys(QStringList& keys)
{
    for (const QString& key : hostKeys())
        keys.removeAll(key);
}

} // namespace ShareStore
