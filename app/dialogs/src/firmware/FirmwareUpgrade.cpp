/*
 * Runs one firmware update window through static state: start() opens it, setProgress() moves its
 * bar, and finish() shows the outcome and closes it. The window is built on the first start() and
 * kept in s_window for later updates. The atomic pointer and the queued call let progress arrive
 * from another thread, while start() and finish() touch widgets directly and belong on the
 * interface thread.
 */
#include "dialogs/FirmwareUpgrade.h"

#include "dialogs/FirmwareUpgradeUI.h"

#include "veneer/Logger.h"
#include "veneer/QLogger.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

namespace dialogs {

namespace {

log4cplus::Logger firmwareLogger()
{
    return Logging::Secret::getLogger("Ui.Demo.FirmwareUpgradeUI");
}

// The point of `window` that lies at its centre, in screen coordinates;
// the screen's centre without a window.
QPoint centreOf(QWidget* window)
{
    if (window == nullptr) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().center() : QPoint(0, 0);
    }
    // One is taken off because the pixels of a width of 800 run from 0 to 799: the centre is 399,
    // the same point QRect::center() would give.
    return window->mapToGlobal(QPoint((window->width() - 1) / 2, (window->height() - 1) / 2));
}

} // namespace

std::atomic<FirmwareUpgradeUI*> FirmwareUpgrade::s_window{nullptr};
QWidget* FirmwareUpgrade::s_parent = nullptr;
std::function<void()> FirmwareUpgrade::s_closeOthers;
bool FirmwareUpgrade::s_running = false;

void FirmwareUpgrade::setParentWidget(QWidget* parent)
{
    s_parent = parent;
}

void FirmwareUpgrade::setCloseOtherWindows(std::function<void()> closeOthers)
{
    s_closeOthers = std::move(closeOthers);
}

void FirmwareUpgrade::start()
{
    QLOG_DEBUG(firmwareLogger()) << "The FW upgrade Started.";
    // A second start() during an update leaves the window and its bar as they are.
    if (s_running)
        return;
    FirmwareUpgradeUI* window = s_window.load(std::memory_order_acquire);
    if (window == nullptr) {
        window = new FirmwareUpgradeUI(s_parent);
        s_window.store(window, std::memory_order_release);
    }
    // Nothing else may be open while the scanner must be left alone.
    if (s_closeOthers)
        s_closeOthers();
    window->progressBar()->setValue(0);
    window->show();
    // The size is frozen after show(), when the layout has settled it.
    window->setMinimumSize(window->size());
    window->setMaximumSize(window->size());
    const QPoint centre = centreOf(s_parent);
    window->move(centre.x() - window->width() / 2, centre.y() - window->height() / 2);
    s_running = true;
}

void FirmwareUpgrade::setProgress(int percent)
{
    FirmwareUpgradeUI* window = s_window.load(std::memory_order_acquire);
    if (window == nullptr) {
        QLOG_DEBUG(firmwareLogger())
            << "FirmwareUpgrade::setProgress is Called before FirmwareUpgrade::start !!!";
        return;
    }
    QProgressBar* bar = window->progressBar();
    // Queued, so that setValue() runs in the bar's own thread, whichever thread reports the
    // progress.
    QMetaObject::invokeMethod(
        bar, [bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
}

void FirmwareUpgrade::finish(int result)
{
    FirmwareUpgradeUI* window = s_window.load(std::memory_order_acquire);
    if (window == nullptr) {
        s_running = false;
        return;
    }
    window->setResult(result == 1);
    // All of the image went over: the bar says so behind the message.
    if (result == 1)
        window->progressBar()->setValue(100);
    // Returns after the message in closeEvent() has been answered. s_running stays true until
    // then, so a start() in the meantime opens nothing.
    const bool closed = window->close();
    QLOG_DEBUG(firmwareLogger()) << "The status of closing FW upgrade UI: " << (closed ? "true" : "false");
    s_running = false;
}

} // namespace dialogs
