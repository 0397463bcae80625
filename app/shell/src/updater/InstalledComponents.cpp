/*
 * Turns the metadata of extensions and skins into the plain records the updater works with.
 */
#include "shell/updater/InstalledComponents.h"

#include "extensions/PluginMetaInfo.h"
#include "veneer/skins/SkinMetaInfo.h"

namespace shell {

updater::InstalledModule installedModule(const PluginMetaInfo& module)
{
    return {module.getId(), module.getVersion(), module.getBuild(), module.getCategoryName()};
}

// Keeps the order of the list. Each pointer is dereferenced without a test, so the list must not
// contain null.
QList<updater::InstalledModule> installedModules(const QList<PluginMetaInfo*>& modules)
{
    QList<updater::InstalledModule> records;
    records.reserve(modules.size());
    for (const PluginMetaInfo* module : modules)
        records.append(installedModule(*module));
    return records;
}

updater::InstalledSkin installedSkin(const SkinMetaInfo& skin)
{
    return {skin.getVersion(), skin.getBuildNumber()};
}

} // namespace shell
