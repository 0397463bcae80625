/*
 * Provides two scene items that show a picture: Pixmap, a QObject whose properties can be
 * animated, and PixmapItem, which may pad its picture but reports the unpadded size as its bounds.
 */
#include "scans/scanmode/Pixmap.h"

#include "scans/scanmode/PowerOfTwo.h"

#include <QPainter>

namespace Ui {

Pixmap::Pixmap(const QPixmap& pixmap)
    : QGraphicsObject(nullptr)
    , m_pixmap(pixmap)
{
    // Scaling and rotation turn about the middle, so a mouse that grows to 2.5 stays centred.
    setTransformOriginPoint(pixmap.width() / 2, pixmap.height() / 2);
    setEnabled(false);
}

QRectF Pixmap::boundingRect() const
{
    return QRectF(0, 0, m_pixmap.width(), m_pixmap.height());
}

void Pixmap::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawPixmap(0, 0, m_pixmap);
}

PixmapItem::PixmapItem(const QImage& picture, QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent)
{
    setImage(picture, true);
}

void PixmapItem::setImage(const QImage& picture, bool pad)
{
    QImage copy = picture;
    // Taken before the padding, so that callers who place the item by boundingRect work with the
    // visible picture. The padding changes only the copy, not the caller's image.
    m_pictureSize = copy.size();
    if (pad)
        padToPowerOfTwo(copy);
    prepareGeometryChange();
    setPixmap(QPixmap::fromImage(copy));
}

QRectF PixmapItem::boundingRect() const
{
    if (pixmap().isNull())
        return QRectF();
    const QRectF rect(offset(), QSizeF(m_pictureSize));
    // QGraphicsPixmapItem's rule, with the picture's own size.
    if (flags() & ItemIsSelectable)
        return rect.adjusted(-0.5, -0.5, 0.5, 0.5);
    return rect;
}

void PixmapItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    QGraphicsPixmapItem::paint(painter, option, widget);
}

} // namespace Ui
