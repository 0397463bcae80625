#pragma once

#include <QGraphicsRectItem>
#include <QRectF>

// One of the eight squares on the selection's corners and edge middles;
// dragging it moves the edges it sits on. An edge never passes the
// opposite one, and the right edge stops at the limit (the tool panel).
class SelectionHandle : public QGraphicsRectItem {
public:
    enum Position { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

    // The parent is the selection item.
    SelectionHandle(int position, QGraphicsItem* parent, QGraphicsScene* scene);

    int position() const { return m_position; }
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }

    // The rectangle the drag from `pressed` by (dx, dy) gives, with the
    // right edge at most at scene x `rightLimit` (or where it already was)
    // for an item at scene x `originX`.
    static QRectF dragged(
        int position, const QRectF& pressed, double dx, double dy, double originX, int rightLimit);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int m_position;
    QRectF m_pressRect;
    int m_limit = 99999;
};
