#pragma once

#include <QGraphicsRectItem>
#include <QPainter>
#include <QPointF>
#include <QRect>

class QImage;

namespace Ui {

// Holds the eraser mask (the scan store's; not owned) and paints strokes
// into it: alpha 255 kept, 0 erased. Draws nothing itself.
class EraserLayerItem : public QGraphicsRectItem {
public:
    enum CompositionMode { DestinationOut = 0, Clear = 1 };

    explicit EraserLayerItem(QGraphicsItem* parent);

    // A null pointer or a null image keeps the previous mask. A new mask is
    // filled white: nothing erased.
    void setImage(QImage* mask);
    QImage* image() const { return m_image; }
    void clear();
    // Paints a round-capped line of the width (a dot when from equals to)
    // and asks to repaint the area around it, which it returns. Without a
    // mask, or for an unknown mode (logged), nothing is drawn and the
    // answer is an empty rectangle.
    QRect drawLine(int mode, const QPointF& from, const QPointF& to, float width);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QImage* m_image = nullptr;
    QPainter m_painter;
};

} // namespace Ui
