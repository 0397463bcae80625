/*
 * Answers questions about screens and running copies, and raises or pins windows, all through Qt.
 * The screen functions return their results through reference parameters and set them to 0 when no
 * screen is found. Two notions of screen are kept apart: the main one follows the keyboard focus,
 * the primary one is the first in Qt's list.
 */
#include "services/workspace/Workspace.h"

#include "services/workspace/RunningApplications.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace mac {

namespace {

// The result can change between calls as the focus moves. Without a focused window it is Qt's
// primary screen, which may be null.
QScreen* mainScreen()
{
    if (QWindow* focused = QGuiApplication::focusWindow())
        if (QScreen* screen = focused->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

QScreen* primaryScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

void sizeOf(const QRect& frame, int& width, int& height)
{
    width = frame.width();
    height = frame.height();
}

} // namespace

bool isApplicationAlreadyLaunched()
{
    const int legacy = countRunningApplications(QLatin1String(kLegacyIdentifier));
    qDebug() << "Old legacy applications: " << legacy;
    const int product = countRunningApplications(QLatin1String(kProductIdentifier));
    qDebug() << "Pebble Cord applications: " << product;
    const int development = countRunningApplications(QLatin1String(kDevelopmentIdentifier));
    qDebug() << "Pebble Cord dev applications: " << development;
    return isAnotherCopyRunning(product, development, legacy);
}

void showDockIconAndActivate()
{
    uglyCocoaFocusStealingHack();
}

void hideDockIcon()
{
}

void uglyCocoaFocusStealingHack()
{
    // Widget functions need a QApplication; under a plain core or GUI application this returns
    // without effect.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QWidget* window = QApplication::activeWindow();
    if (!window) {
        // With no active window, the first visible top-level widget is taken.
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible()) {
                window = candidate;
                break;
            }
        }
    }
    if (window) {
        window->raise();
        window->activateWindow();
    }
}

void hideDockAndMenuBar()
{
}

void restorePresentationOptions()
{
}

void setAlwaysOnTop(unsigned long long window, bool on)
{
    // find() knows only the widgets of this process; for other window ids it gives null.
    QWidget* widget = QWidget::find(static_cast<WId>(window));
    if (!widget)
        return;
    widget = widget->window();
    if (widget->testAttribute(Qt::WA_WState_Created) && widget->windowHandle()) {
        // Changing the hint through the window keeps a shown widget shown.
        widget->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, on);
        // Brings the widget's own flags in line with the window's without the re-creation and
        // hiding that setWindowFlag() causes. The other branch has no native window yet, so the
        // flag can be set normally.
        widget->overrideWindowFlags(widget->windowHandle()->flags());
    } else {
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    }
}

void getScreenCount(int& count)
{
    count = QGuiApplication::screens().size();
}

// Height comes before width here, unlike in the other size functions. An index out of range gives
// 0 for both.
void getScreenSize(int index, int& height, int& width)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size()) {
        height = width = 0;
        return;
    }
    sizeOf(screens.at(index)->geometry(), width, height);
}

void getMainScreenResolution(int& width, int& height)
{
    width = height = 0;
    if (QScreen* screen = mainScreen())
        sizeOf(screen->geometry(), width, height);
}

// Only the size of the area left free by panels is returned, not its origin.
void getMainScreenVisibleResolution(int& width, int& height)
{
    width = height = 0;
    if (QScreen* screen = mainScreen())
        sizeOf(screen->availableGeometry(), width, height);
}

void getPrimaryScreenResolution(int& width, int& height)
{
    width = height = 0;
    if (QScreen* screen = primaryScreen())
        sizeOf(screen->geometry(), width, height);
}

// Converts to device pixels: 1440 x 900 at a ratio of 2 gives 2880 x 1800. Fractions are cut off,
// so 1366 at 1.25 gives 1707.
void mainScreenPixelSize(int& width, int& height)
{
    width = height = 0;
    if (QScreen* screen = mainScreen()) {
        const qreal scale = screen->devicePixelRatio();
        width = static_cast<int>(screen->geometry().width() * scale);
        height = static_cast<int>(screen->geometry().height() * scale);
    }
}

// Always 0, so in CustomCombobox::popupTop() the upper limit is the offset alone.
void getMenuBarHeight(int& height)
{
    height = 0;
}

} // namespace mac
