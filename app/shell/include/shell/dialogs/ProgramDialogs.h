#pragma once

#include "shell/controller/ControllerViews.h"
#include "shell/mainwindow/MainWindowParts.h"
#include "shell/startup/StartupParts.h"

#include <memory>

// The program's settings, About and firmware-upgrade windows (app/dialogs)
// fitted into the shell's parts.
namespace shell {

// The settings dialog and the About window made from the window's skin and
// desktop; the save and print dialogs stay as they are.
MainWindowDialogs programDialogs(
    MainWindowDialogs dialogs, const MainWindowSkin& skin, const MainWindowDesktop& desktop);

// The firmware-upgrade window: the start-up hands it the main window, the
// controller drives it. One for the process, as the window it drives.
class ProgramFirmwareWindow : public FirmwareWindow {
public:
    static ProgramFirmwareWindow& instance();

    // The main window; an upgrade closes the windows its window manager holds.
    void setParentWidget(QWidget* parent);
    void start() override;
    void finish(int result) override;
    void setProgress(int percent) override;
};

// The start-up's service over the process's firmware window.
std::unique_ptr<FirmwareWindowService> programFirmwareWindowService();

} // namespace shell
