#pragma once

#include <QGraphicsRectItem>
#include <QPointF>

// The selection's outline; dragging it moves the whole selection item.
class SelectionFrame : public QGraphicsRectItem {
public:
    SelectionFrame(QGraphicsItem* imageItem, QGraphicsItem* parent, QGraphicsScene* scene);

    QRectF boundingRect() const override;
    // A band 14 wide along the line; the inside is not the frame's.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QGraphicsItem* m_imageItem;
    QPointF m_pressPos;
};

// The red outline shown while a new selection is drawn; its size may be
// negative while the pointer is above or left of the start.
class SelectionRubberband : public QGraphicsRectItem {
public:
    SelectionRubberband(const QPointF& start, QGraphicsItem* parent);
    void setSize(const QSizeF& size);
};
