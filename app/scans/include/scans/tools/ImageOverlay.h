#pragma once

#include <QGraphicsItem>
#include <QPointF>
#include <QRectF>

#include <functional>

class QKeyEvent;
class SelectionItem;
class SelectionRubberband;

// Darkens everything outside the selection; the left button draws a new
// selection with a rubber band, the right button pans the scan and the
// selection together. Part of a SelectionItem.
class ImageOverlay : public QGraphicsItem {
public:
    ImageOverlay(QGraphicsItem* imageItem, SelectionItem* parent, QGraphicsScene* scene,
        std::function<void()> onNewSelection);
    ~ImageOverlay() override;

    // The hole; set by the selection item.
    void setRect(const QRectF& rect) { m_rect = rect; }
    QRectF rect() const { return m_rect; }
    SelectionRubberband* rubberBand() const { return m_rubberBand; }
    bool handleKeyPress(QKeyEvent* event);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void dropRubberBand();

    QGraphicsItem* m_imageItem;
    QRectF m_rect;
    SelectionItem* m_selectionItem;
    SelectionRubberband* m_rubberBand = nullptr;
    QPointF m_panStart;
    std::function<void()> m_onNewSelection;
};
