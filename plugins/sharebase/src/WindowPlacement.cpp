#include "sharebase/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowPlacement {

namespace {

bool staysOnTop(const QWidget* owner)
{
    if (!owner)
        return false;
    const QWidget* window = owner->window();
    // A shown window may carry the hint on its native window only.
    if (window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint))
        return true;
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

QScreen* screenOf(const QWidget* owner)
{
    if (owner) {
        const QRect frame = owner->window()->frameGeometry();
        if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
            return screen;
        return owner->window()->screen();
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

void followStaysOnTop(QWidget* window, const QWidget* owner)
{
    if (staysOnTop(owner) && !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QPoint insideArea(const QRect& frame, const QRect& area)
{
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

void keepOnScreen(QWidget* window, const QWidget* owner)
{
    QScreen* screen = screenOf(owner);
    if (!screen)
        return;
    const QRect frame(window->pos(), window->frameGeometry().size());
    const QPoint place = insideArea(frame, screen->availableGeometry());
    if (place != frame.topLeft())
        window->move(place);
}

} // namespace WindowPlacement
