#pragma once

#include <QGraphicsItemGroup>

namespace rendering {

// Holds the frame items of one scan. Its rectangle is the union of its
// children's rectangles, worked out on every request because the children
// move with every pose correction.
class CustomItemGroup : public QGraphicsItemGroup {
public:
    explicit CustomItemGroup(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;

    // Makes `item` a child in place (its own position stays as it is, unlike
    // QGraphicsItemGroup::addToGroup, which keeps the scene position).
    void addItem(QGraphicsItem* item);
};

} // namespace rendering
