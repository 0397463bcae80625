#pragma once

#include "updater/InstalledComponents.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace shell {

class ExtensionHost;
class MainWindowUpdater;
class UpdaterManager;
class UpdaterService;

// What is installed besides the program: the extension host's modules and
// the skin in force.
struct InstalledComponents {
    QList<updater::InstalledModule> modules;
    std::optional<updater::InstalledSkin> skin;
};

// The updater module's front fitted into the shell's parts: the start-up
// sequence's updater, the main window's and the controller's. All three
// drive the one process-wide updater front.
std::unique_ptr<UpdaterService> makeUpdaterService();
// `installed` is asked afresh each time the front is told what is
// installed; empty: the program alone.
std::unique_ptr<MainWindowUpdater> makeMainWindowUpdater(std::function<InstalledComponents()> installed = {});
// Process-wide; not owned by the caller.
UpdaterManager* controllerUpdater();

// The modules `host` has found (none without a host) and the skin manager's
// skin in force. The host outlives the main window that asks.
std::function<InstalledComponents()> installedComponentsOf(ExtensionHost* host);

} // namespace shell
