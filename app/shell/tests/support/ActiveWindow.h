#pragma once

#include "testsupport/Eventually.h"

#include <QWidget>

#include <chrono>

namespace shelltest {

// Makes `window` the active window. The X server is shared with the other
// test processes of a run and has no window manager: whichever window asked
// for the focus last has it, so a request can be overtaken before it lands,
// or the focus taken away again. The request is repeated until it holds.
inline bool activate(QWidget& window)
{
    return testsupport::eventually(
        [&window] {
            if (window.isActiveWindow())
                return true;
            window.activateWindow();
            return false;
        },
        std::chrono::seconds(30));
}

} // namespace shelltest
