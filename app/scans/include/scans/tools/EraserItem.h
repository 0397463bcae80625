#pragma once

#include <QGraphicsObject>

class QGraphicsSceneMouseEvent;

// The eraser cursor: a ring of its diameter around its position, with the
// pointer hidden over it. It reports presses and drags to the edit scene,
// which draws the strokes.
class EraserItem : public QGraphicsObject {
    Q_OBJECT
public:
    explicit EraserItem(QGraphicsItem* parent = nullptr);

    // Diameter in scene units. The scene learns of the new extent (so the
    // whole circle takes presses), but no repaint is asked for.
    void setSize(int size);
    int size() const { return m_size; }
    bool isPressed() const { return m_pressed; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void eraseClicked(QGraphicsSceneMouseEvent* event);
    void eraseMoved(QGraphicsSceneMouseEvent* event);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int m_size = 10;
    bool m_pressed = false;
};
