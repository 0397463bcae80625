#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

namespace dialogs {

class FirmwareUpgradeUI;

// The front through which the program drives the firmware-upgrade window:
// start when the engine reports that an upgrade began, the progress it
// reports (from the engine's thread), finish with its outcome. The window is
// made at the first start and kept for the rest of the run.
class FirmwareUpgrade {
public:
    FirmwareUpgrade() = delete;

    // The main window, which the window is centred on and takes its width
    // from; without one the window has a width of its own, centred on the
    // screen.
    static void setParentWidget(QWidget* parent);
    // Closes the program's other windows when an upgrade starts; none by
    // default.
    static void setCloseOtherWindows(std::function<void()> closeOthers);
    // Main thread.
    static void start();
    // Any thread: the value reaches the bar on the main thread; values
    // outside 0 to 100 leave it as it is.
    static void setProgress(int percent);
    // Main thread; 1 success, 0 failure. Returns once the user has answered
    // the outcome message.
    static void finish(int result);

    static bool isRunning() { return s_running; }
    // The window, null before the first start.
    static FirmwareUpgradeUI* window() { return s_window.load(std::memory_order_acquire); }

private:
    static std::atomic<FirmwareUpgradeUI*> s_window;
    static QWidget* s_parent;
    static std::function<void()> s_closeOthers;
    static bool s_running;
};

} // namespace dialogs
