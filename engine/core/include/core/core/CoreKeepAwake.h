#pragma once

#include <memory>

namespace Core {

// Keeps the display and the computer from going to sleep while a scan runs.
// The scan loop nudges it every 10 s. Where the desktop offers an idle
// inhibitor the implementation holds one; the default does nothing.
class KeepAwakeAbstract {
public:
    virtual ~KeepAwakeAbstract() = default;
    // Called on the scan-loop thread.
    virtual void nudge() = 0;
};

class KeepAwakeNone : public KeepAwakeAbstract {
public:
    void nudge() override { }
};

} // namespace Core
