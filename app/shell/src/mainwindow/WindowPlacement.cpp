#include "shell/mainwindow/WindowPlacement.h"

namespace shell {

namespace {

constexpr int kEdgeMargin = 5;

} // namespace

QPoint placeMainWindow(const PlacementInput& input)
{
    const QRect area = input.primary >= 0 && input.primary < input.screens.size()
        ? input.screens.at(input.primary)
        : QRect();
    const int width = input.window.width();
    const int height = input.window.height();
    const int centreY = (area.top() + area.bottom()) / 2 - height / 2;
    QPoint place;
    switch (input.startupPosition) {
    case 0:
        place = QPoint(kEdgeMargin, centreY);
        break;
    case 1:
        place = QPoint(area.right() - kEdgeMargin - width, centreY);
        break;
    case 2: {
        QPoint saved = input.saved;
        if (saved.x() < 0) {
            place = QPoint(area.right() - width + 1, centreY);
            break;
        }
        // A window that would stick out of the screen it was left on comes
        // back inside; a point on a screen that is gone is kept as it is.
        // The edges are those of the screen holding the point, so a window
        // left on a screen beside the primary one stays there.
        for (const QRect& screen : input.screens) {
            if (!screen.contains(saved))
                continue;
            if (saved.x() + width > screen.x() + screen.width())
                saved.setX(area.right() - width + 1);
            if (saved.y() + height > screen.y() + screen.height())
                saved.setY(centreY);
            break;
        }
        place = saved;
        break;
    }
    default:
        place = QPoint(0, 0);
        break;
    }
    place.ry() += input.verticalOffset;
    return place;
}

} // namespace shell
