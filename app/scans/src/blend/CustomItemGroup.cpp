#include "scans/blend/CustomItemGroup.h"

namespace rendering {

CustomItemGroup::CustomItemGroup(QGraphicsItem* parent)
    : QGraphicsItemGroup(parent)
{
    // The group draws nothing itself; its children are indexed and painted
    // on their own, so its rectangle may change without notice.
    setFlag(QGraphicsItem::ItemHasNoContents, true);
}

QRectF CustomItemGroup::boundingRect() const
{
    // Worked out afresh: Qt's cached children rectangle misses deletions.
    QRectF united;
    for (const QGraphicsItem* child : childItems())
        united |= child->mapRectToParent(child->boundingRect());
    return united;
}

void CustomItemGroup::addItem(QGraphicsItem* item)
{
    prepareGeometryChange();
    item->setParentItem(this);
}

} // namespace rendering
