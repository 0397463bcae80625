#pragma once

#include <QGraphicsSvgItem>
#include <QPointF>

class QGraphicsEllipseItem;
class QGraphicsLineItem;
class RotationGrid;

// The arrow above the middle of the selection's top edge. Dragging it turns
// the scan's view about the selection's centre by the angle the pointer
// sweeps; a grid, a marker on the pivot and a line to it show meanwhile.
// Its parent is the selection item, whose rectangle it reads.
class RotationArrow : public QGraphicsSvgItem {
public:
    RotationArrow(QGraphicsItem* parent, QGraphicsItem* imageItem, RotationGrid* grid);

    virtual void setArrowPos(const QPointF& pos);
    // Narrow selections shrink the arrow, never below its natural size.
    void adaptScale(float width);
    // A fixed turn about the selection's centre; the helpers stay hidden.
    void rotateImage(float degrees);

    QGraphicsEllipseItem* pivotMarker() const { return m_pivotMarker; }
    QGraphicsLineItem* guideLine() const { return m_guideLine; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF selectionCentre() const;
    void turnView(float degrees, const QPointF& centre);
    void hideHelpers();

    QGraphicsItem* m_imageItem;
    RotationGrid* m_grid;
    QPointF m_pivotScene;
    QPointF m_lastScenePos;
    QGraphicsEllipseItem* m_pivotMarker = nullptr;
    QGraphicsLineItem* m_guideLine = nullptr;
};
