#pragma once

#include "shell/launch/LaunchAtLoginController.h"

// What the rest of the program uses to start itself at login: the
// first-run set-up turns it on, the settings dialog shows and changes it.
// Each answer is the state read back from the autostart folder.
class LaunchAtLoginHelper {
public:
    LaunchAtLoginHelper() = default;
    explicit LaunchAtLoginHelper(LaunchAtLoginController controller);

    bool isEnabled() const;
    // True when the entry is in force afterwards.
    bool enable();
    // True when no entry is in force afterwards.
    bool disable();

private:
    LaunchAtLoginController m_controller;
};
