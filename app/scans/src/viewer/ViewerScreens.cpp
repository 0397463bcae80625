/*
 * Screen data read from the desktop becomes one of two rectangles for the viewer: full screen,
 * slightly larger than the primary screen, or a window of 80 percent of it. ViewerScreens holds
 * the function that supplies the layout and the first primary height it was told.
 */
#include "scans/viewer/ViewerScreens.h"

#include "services/workspace/ManageScreen.h"
#include "services/workspace/Workspace.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Ui {

namespace {

ScreenLayout desktopLayout()
{
    ScreenLayout layout;
    int width = 0;
    int height = 0;
    mac::getPrimaryScreenResolution(width, height);
    layout.primarySize = QSize(width, height);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    for (int i = 0; i < screens.size(); ++i) {
        layout.screens.append(screens[i]->geometry());
        if (screens[i] == primary)
            layout.primaryIndex = i;
    }
    // Without a primary screen, the geometry and index keep the values they had in the fresh
    // layout.
    if (primary)
        layout.primaryGeometry = primary->geometry();
    layout.verticalOffset = Utilities::ManageScreen::instance()->screenHeightMigration();
    return layout;
}

} // namespace

ViewerScreens::ViewerScreens(Source source)
    : m_source(std::move(source))
{
}

ViewerScreens& ViewerScreens::desktop()
{
    // One object serves the whole process, so the remembered height outlives any single viewer.
    static ViewerScreens screens(desktopLayout);
    return screens;
}

int ViewerScreens::firstPrimaryHeight(int currentHeight)
{
    // Zero means not yet recorded, so a height of 0 is not kept and the next call tries again.
    if (m_firstPrimaryHeight == 0)
        m_firstPrimaryHeight = currentHeight;
    return m_firstPrimaryHeight;
}

// The rectangle overhangs the primary screen by one pixel on each side, except towards a
// neighbouring screen. For 1920 by 1080 with offset 0 and first height 1080, a lone screen gives
// (-1, -1, 1922, 1082); a second screen at (1920, 0) sets right to 0 and the width to 1921.
QRect fullscreenGeometry(const ScreenLayout& layout, int firstPrimaryHeight)
{
    int left = 1;
    int right = 1;
    int top = 1;
    int bottom = 1;
    if (layout.screens.size() >= 2) {
        const int other = (layout.primaryIndex + 1) % layout.screens.size();
        const QPoint corner = layout.screens[other].topLeft();
        left = corner.x() >= 0 ? 1 : 0;
        right = corner.x() <= 0 ? 1 : 0;
        top = corner.y() >= 0 ? 1 : 0;
        bottom = corner.y() <= 0 ? 1 : 0;
    }
    const int width = layout.primarySize.width();
    const int height = layout.primarySize.height();
    return QRect(-left, layout.verticalOffset + firstPrimaryHeight - height - top, width + left + right,
        height + top + bottom);
}

QRect windowGeometry(const ScreenLayout& layout)
{
    // A 1920 by 1080 screen gives a window of 1536 by 864 at (192, 108).
    const QRect screen = layout.primaryGeometry;
    // Absolute coordinates: the screen's own origin is not added.
    return QRect(static_cast<int>(0.1 * screen.width()), static_cast<int>(0.1 * screen.height()),
        static_cast<int>(std::lround(0.8 * screen.width())),
        static_cast<int>(std::lround(0.8 * screen.height())));
}

} // namespace Ui
