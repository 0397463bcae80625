#pragma once

// The main window's form (src/mainwindow/MainWindow.ui): actions, menus,
// toolbar, the preview and the frame of the format strip. Texts are
// translated in the context "MainWindow".
#include "ui_MainWindow.h"

namespace shell {
using Ui_MainWindow = ::Ui_MainWindow;
}
