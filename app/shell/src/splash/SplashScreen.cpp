/*
 * Supplies the program icon, a rounded window mask and the splash window itself. The window loads
 * its picture in the base initialiser, then centres itself on the primary screen, cuts its corners
 * and stays above other windows.
 */
#include "shell/splash/SplashScreen.h"

#include "services/workspace/ManageScreen.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <QRegion>
#include <QScreen>

#include <cmath>

// The pictures live in this static library; its resources must be
// registered by hand.
static void initSplashResources()
{
    // The macro declares an external function, so it has to expand outside any namespace.
    Q_INIT_RESOURCE(splash);
}

namespace shell {

QIcon programIcon()
{
    initSplashResources();
    return QIcon(QStringLiteral(":/quillpad.png"));
}

// The outline is rounded to whole pixels, so the mask's edge is hard and not antialiased.
QRegion roundedRegion(const QRect& rect, int radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace shell

namespace {

const int kCornerRadius = 7;

QPixmap splashPixmap()
{
    initSplashResources();
    const QString resource = QStringLiteral(":/booting_bg.png");
    const QPixmap plain(resource);
    // The icon picks the high-resolution variant on a high-resolution screen.
    return QIcon(resource).pixmap(plain.size());
}

} // namespace

SplashScreen::SplashScreen()
    : QSplashScreen(splashPixmap())
{
    const qreal ratio = pixmap().devicePixelRatio() > 0 ? pixmap().devicePixelRatio() : 1.0;
    const int width = static_cast<int>(std::lround(this->width() / ratio));
    const int height = static_cast<int>(std::lround(this->height() / ratio));

    // Stands in when there is no screen: the window then lands at left 0, with only the offset for
    // its top.
    QRect screen(0, 0, width, height);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    const int offset = Utilities::ManageScreen::instance()->screenHeightMigration();
    // On a screen of 1920 by 1080 with offset 0, a picture of 600 by 400 goes to 660, 340.
    const int left = screen.width() / 2 - width / 2;
    const int top = screen.height() / 2 + offset - height / 2;
    setGeometry(left, top, width, height);

    setMask(shell::roundedRegion(QRect(0, 0, width, height), kCornerRadius));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}
