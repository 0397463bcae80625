#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Keeps a share window and the message boxes it shows where the user sees
// them: above an always-on-top main window and inside the screen's
// available area (no panel, no edge cutting them off).
namespace WindowPlacement {

// The window stays on top when its owner's window does; else an
// always-on-top main window would cover it.
void followStaysOnTop(QWidget* window, const QWidget* owner);
// The top-left corner that keeps `frame` inside `area`, moving it as little
// as possible; a frame larger than the area keeps its top-left corner inside.
QPoint insideArea(const QRect& frame, const QRect& area);
// Moves the window inside the available area of its owner's screen (the
// primary screen without an owner).
void keepOnScreen(QWidget* window, const QWidget* owner);

} // namespace WindowPlacement
