#pragma once

#include <QSplashScreen>

class QIcon;
class QRegion;
class QRect;

// The picture shown while a normally started program sets up its main
// window: centred on the primary screen (moved by the vertical correction of
// screens of different heights), corners rounded with a radius of 7, above
// other windows until the main window is shown.
class SplashScreen : public QSplashScreen {
    Q_OBJECT
public:
    SplashScreen();
};

namespace shell {

// The program's icon (windows, the desktop entry).
QIcon programIcon();

// The region of `rect` with rounded corners of `radius`.
QRegion roundedRegion(const QRect& rect, int radius);

} // namespace shell
