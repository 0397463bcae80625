#pragma once

#include <QGraphicsObject>
#include <QPixmap>

namespace Ui {

// An animatable picture ("pos", "scale", "rotation", "opacity", "visible",
// "z"): scaling and rotation act around the picture's centre. It takes no
// mouse or key events.
class Pixmap : public QGraphicsObject {
public:
    explicit Pixmap(const QPixmap& pixmap);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    const QPixmap& pixmap() const { return m_pixmap; }

private:
    QPixmap m_pixmap;
};

// A picture item whose pixmap is padded to power-of-two sides while its
// bounding rectangle keeps the picture's own size; the padding is
// transparent and lies outside it.
class PixmapItem : public QGraphicsPixmapItem {
public:
    explicit PixmapItem(const QImage& picture, QGraphicsItem* parent = nullptr);

    void setImage(const QImage& picture, bool pad);
    // The picture's size before padding; (-1, -1) before any picture.
    QSize pictureSize() const { return m_pictureSize; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSize m_pictureSize{-1, -1};
};

} // namespace Ui
