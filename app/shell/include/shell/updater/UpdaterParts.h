#pragma once

#include <memory>

namespace shell {

class MainWindowUpdater;
class UpdaterManager;
class UpdaterService;

// The updater module's front fitted into the shell's parts: the start-up
// sequence's updater, the main window's and the controller's. All three
// drive the one process-wide updater front.
std::unique_ptr<UpdaterService> makeUpdaterService();
std::unique_ptr<MainWindowUpdater> makeMainWindowUpdater();
// Process-wide; not owned by the caller.
UpdaterManager* controllerUpdater();

} // namespace shell
