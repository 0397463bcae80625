#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

namespace shell {

// Where the main window goes on the screen for the start-up position
// setting (0 left, 1 right, 2 where it was left; anything else: the origin).
struct PlacementInput {
    // Available geometry of every screen, in screen-index order.
    QVector<QRect> screens;
    int primary = 0;
    QSize window;
    int startupPosition = 1;
    // The position saved at the last exit; x < 0: none.
    QPoint saved{-1, -1};
    // Added to y where screens of different heights are attached.
    int verticalOffset = 0;
};

QPoint placeMainWindow(const PlacementInput& input);

} // namespace shell
