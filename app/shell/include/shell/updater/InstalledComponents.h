#pragma once

#include "updater/InstalledComponents.h"

#include <QList>

class PluginMetaInfo;
class SkinMetaInfo;

// The descriptions of the extension host and the skin manager, in the words
// the updater front asks for.
namespace shell {

updater::InstalledModule installedModule(const PluginMetaInfo& module);
QList<updater::InstalledModule> installedModules(const QList<PluginMetaInfo*>& modules);
updater::InstalledSkin installedSkin(const SkinMetaInfo& skin);

} // namespace shell
