/*
 * Shows a coloured glow around a rectangle, the colour following a level derived from an input
 * value. setGeometry measures the rectangle, renders one image per level on its first call and
 * then places the item; setLevel switches between those images. A value that arrives before the
 * geometry is only remembered as a level and gets its pixmap once the images exist.
 */
#include "scans/blend/GlowItem.h"

#include <render/blend/SpeedGlowLevel.h>

#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace rendering::qt {

namespace {

struct LevelStyle {
    Qt::GlobalColor colour;
    float margin;
};

// Green while the scanner moves slowly enough, yellow and red as it speeds
// up, gray for a warning state; the last level shows nothing.
constexpr LevelStyle kLevels[GlowItem::kLevelCount] = {
    {Qt::green, 40.0f},
    {Qt::yellow, 50.0f},
    {Qt::red, 70.0f},
    {Qt::gray, 40.0f},
    {Qt::transparent, 0.0f},
};

float distance(float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

GlowItem::GlowItem(QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsPixmapItem(parent)
{
    if (scene)
        scene->addItem(this);
}

int GlowItem::nextLevel(int current, float x)
{
    return nextSpeedGlowLevel(current, x);
}

void GlowItem::setValue(float x)
{
    const int level = nextLevel(m_level, x);
    if (m_images.empty())
        m_level = level;
    else
        setLevel(level, false);
}

void GlowItem::setLevel(int level, bool force)
{
    if (level < 0 || level >= kLevelCount)
        return;
    // Force serves the first rendering, when m_level already holds the wanted level but its pixmap
    // has not been set.
    if (level == m_level && !force)
        return;
    m_level = level;
    const auto image = m_images.find(level);
    setPixmap(image == m_images.end() ? QPixmap() : QPixmap::fromImage(image->second));
    const float margin = m_margins.count(level) ? m_margins[level] : 0.0f;
    // Keeps the rectangle's corner, not the glow's, at the item's origin, the point it turns and
    // scales about.
    setOffset(-margin, -margin);
}

QImage GlowItem::image(int level) const
{
    const auto image = m_images.find(level);
    return image == m_images.end() ? QImage() : image->second;
}

void GlowItem::setGeometry(const float corners[8])
{
    const float c0x = corners[0], c0y = corners[1];
    const float c1x = corners[2], c1y = corners[3];
    const float c2x = corners[4], c2y = corners[5];
    // Corners 0 to 1 give the height and 1 to 2 the width, rounded to whole numbers: 10.5 becomes
    // 11.
    m_height = float(std::floor(double(distance(c0x, c0y, c1x, c1y)) + 0.5));
    m_width = float(std::floor(double(distance(c1x, c1y, c2x, c2y)) + 0.5));
    m_angle = std::atan2(c1x - c0x, c1y - c0y);

    // Rendered once; later calls move, turn and scale the item but keep these images.
    if (m_images.empty()) {
        renderImages();
        setLevel(m_level, true);
    }

    // An edge from (0, 0) to (10, 0) has angle pi/2 and gives -90, which turns the item's y axis
    // onto that edge.
    setRotation(m_angle / M_PI * -180.0);
    setPos(m_origin + double(m_scale) * QPointF(c0x, c0y));
    setScale(m_scale);
}

void GlowItem::renderImages()
{
    for (int level = 0; level < kLevelCount; ++level) {
        m_margins[level] = kLevels[level].margin;
        m_colours[level] = QColor(kLevels[level].colour);
    }
    for (int level = 0; level < kLevelCount; ++level)
        m_images[level] = renderLevel(m_margins[level], m_colours[level]);
}

QImage GlowItem::renderLevel(float margin, const QColor& colour) const
{
    const double m = margin;
    // A 100 by 60 rectangle with margin 40 gives a 180 by 140 image, with right at 140 and bottom
    // at 100.
    const int W = int(m_width + 2.0 * m);
    const int H = int(m_height + 2.0 * m);
    const int M = int(m);
    QImage image(std::max(W, 1), std::max(H, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (M <= 0)
        return image;

    QColor faded = colour;
    faded.setAlpha(0);
    const auto fill = [&](QGradient& gradient, int x, int y, int w, int h, QPainter& painter) {
        gradient.setColorAt(0.0, colour);
        gradient.setColorAt(1.0, faded);
        painter.fillRect(QRect(x, y, w, h), QBrush(gradient));
    };

    QPainter painter(&image);
    painter.setPen(Qt::transparent);
    const int innerW = int(W - 2.0 * m);
    const int innerH = int(H - 2.0 * m);
    const int right = int(W - m);
    const int bottom = int(H - m);

    // Each strip starts in full colour at the rectangle's edge and fades to zero alpha at the
    // image border.
    QLinearGradient top(m, m, m, 0.0);
    fill(top, M, 0, innerW, M, painter);
    QLinearGradient rightEdge(W - m, m, W, m);
    fill(rightEdge, right, M, M, innerH, painter);
    QLinearGradient bottomEdge(m, H - m, m, H);
    fill(bottomEdge, M, bottom, innerW, M, painter);
    QLinearGradient left(m, m, 0.0, m);
    fill(left, 0, M, M, innerH, painter);

    // The corners fade over the same distance M from the inner corner, so they join the strips
    // without a step.
    QRadialGradient topLeft(QPointF(m, m), M, QPointF(m, m));
    fill(topLeft, 0, 0, M, M, painter);
    QRadialGradient topRight(QPointF(W - m, m), M, QPointF(W - m, m));
    fill(topRight, right, 0, M, M, painter);
    QRadialGradient bottomRight(QPointF(W - m, H - m), M, QPointF(W - m, H - m));
    fill(bottomRight, right, bottom, M, M, painter);
    QRadialGradient bottomLeft(QPointF(m, H - m), M, QPointF(m, H - m));
    fill(bottomLeft, 0, bottom, M, M, painter);
    return image;
}

} // namespace rendering::qt
