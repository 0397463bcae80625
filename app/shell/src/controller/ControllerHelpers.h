#pragma once

#include "veneer/ConfigUi.h"

#include <QGuiApplication>

// Small things the controller's parts share.
namespace shell {

// The scan store's report that it ran out of memory, as a scanner error code.
constexpr int kUiMemoryError = 8001;

// Removes every override cursor the scan set (wait, then blank).
inline void restoreOverrideCursors()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// The viewer's window fills the screen by the user's setting.
inline bool fullscreenSetting()
{
    return pb_utilities::ConfigUi().fullscreen();
}

} // namespace shell
