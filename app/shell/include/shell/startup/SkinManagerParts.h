#pragma once

#include "shell/mainwindow/MainWindowParts.h"
#include "shell/startup/StartupParts.h"

#include <QString>

#include <memory>

// The skin manager of libveneer fitted into the shell: the start-up's skin
// (choice, failure, title) and the main window's (title, style sheet, links,
// installation of a skin package and the reload that follows it).
namespace shell {

std::unique_ptr<SkinService> skinManagerService();

// `fallbackTitle` serves while the skin names no window title.
std::unique_ptr<MainWindowSkin> skinManagerWindowSkin(const QString& fallbackTitle);

} // namespace shell
