/*
 * Draws one pixmap at a pose mapped through two transforms that all items share. The base and the
 * scale are set through static functions and read back, under one mutex, when an item receives its
 * absolute pose. Changing them moves no existing item by itself, so they have to be set before the
 * poses are.
 */
#include "scans/blend/CustomPixmapItem.h"

#include <QGraphicsScene>
#include <QPainter>

#include <cmath>
#include <mutex>

namespace rendering {

namespace {

// Set from the scene thread when a group starts, read by every item there.
struct SharedTransforms {
    std::mutex lock;
    QTransform base;
    QTransform scale;
};

SharedTransforms& sharedTransforms()
{
    static SharedTransforms transforms;
    return transforms;
}

} // namespace

CustomPixmapItem::CustomPixmapItem(
    int index, const pose2& relPose, const QPixmap& pixmap, QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsObject(parent)
    , m_pixmap(pixmap)
    , m_relPose(relPose)
    , m_index(index)
{
    if (scene)
        scene->addItem(this);
}

void CustomPixmapItem::setAbsPose(const pose2& pose)
{
    m_absPose = pose;
    // The base is applied first and the scale second.
    const QPointF position = itemScaleTransform().map(itemBaseTransform().map(QPointF(pose.x, pose.y)));
    setPos(position);
    // The pose angle is in radians and Qt wants degrees, so pi/2 becomes 90.
    setRotation(pose.phi * 180.0 / M_PI);
}

void CustomPixmapItem::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void CustomPixmapItem::setPixmapOffset(const QPointF& offset)
{
    // Has to come before the change, since boundingRect() depends on the offset and the scene must
    // learn of it first.
    prepareGeometryChange();
    m_offset = offset;
}

QRectF CustomPixmapItem::boundingRect() const
{
    return QRectF(m_offset.x(), m_offset.y(), m_pixmap.width(), m_pixmap.height());
}

void CustomPixmapItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform, m_smooth == 1);
    painter->drawPixmap(m_offset, m_pixmap);
    if (m_highlighted) {
        painter->save();
        painter->setPen(QPen(Qt::blue));
        painter->setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
        painter->drawRect(boundingRect());
        painter->restore();
    }
}

void CustomPixmapItem::setItemBaseTransform(const QTransform& transform)
{
    SharedTransforms& shared = sharedTransforms();
    std::lock_guard<std::mutex> lock(shared.lock);
    shared.base = transform;
}

void CustomPixmapItem::setItemScale(float factor)
{
    SharedTransforms& shared = sharedTransforms();
    std::lock_guard<std::mutex> lock(shared.lock);
    // The factor divides: 4 turns (100, 40) into (25, 10). It must not be zero.
    shared.scale = QTransform::fromScale(1.0 / factor, 1.0 / factor);
}

QTransform CustomPixmapItem::itemBaseTransform()
{
    SharedTransforms& shared = sharedTransforms();
    std::lock_guard<std::mutex> lock(shared.lock);
    // Returned by value, so the copy is made before the lock is released.
    return shared.base;
}

QTransform CustomPixmapItem::itemScaleTransform()
{
    SharedTransforms& shared = sharedTransforms();
    std::lock_guard<std::mutex> lock(shared.lock);
    return shared.scale;
}

} // namespace rendering
