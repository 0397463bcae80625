/*
 * Darkens everything around the selection and handles the mouse where no item above it takes the
 * press. A left drag stretches a rubber band that becomes the new selection on release, unless it
 * is too small or Escape drops it first. A right drag pans: the shared scan store takes the shift,
 * the image item gets the store's new transform, and the selection moves along. m_rubberBand being
 * set is what marks a left drag in progress.
 */
#include "scans/tools/ImageOverlay.h"

#include "scans/tools/SelectionFrame.h"
#include "scans/tools/SelectionItem.h"
#include "tools/EditLog.h"
#include "tools/EditStore.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtDebug>

using scans_detail::scanStore;

ImageOverlay::ImageOverlay(QGraphicsItem* imageItem, SelectionItem* parent, QGraphicsScene* scene,
    std::function<void()> onNewSelection)
    : QGraphicsItem(parent)
    , m_imageItem(imageItem)
    , m_selectionItem(parent)
    , m_onNewSelection(std::move(onNewSelection))
{
    LOG_EDIT_USAGE_ONCE("Change selection (pan)");
    if (parent && scene && parent->scene() != scene)
        scene->addItem(parent);
    // Below the frame (20) and the handles (21), so that those get a press first.
    setZValue(10);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setFlag(QGraphicsItem::ItemIsFocusable);
}

ImageOverlay::~ImageOverlay() = default;

QRectF ImageOverlay::boundingRect() const
{
    // Far larger than the selection, so that a drag can start anywhere in the scene.
    return QRectF(-100000, -100000, 10000000, 10000000);
}

void ImageOverlay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Everything around the selection, as far as the scene (and a margin
    // for views that show more) reaches: the OpenGL paint engine cannot fill
    // a path a million units across.
    QRectF area(-100000, -100000, 1000000, 1000000);
    if (scene())
        area = area.intersected(mapRectFromScene(scene()->sceneRect()).adjusted(-2000, -2000, 2000, 2000));
    QPainterPath outside;
    outside.addRect(area);
    QPainterPath hole;
    hole.addRect(m_rect);
    painter->setPen(QPen(Qt::transparent));
    painter->setBrush(QColor(0, 0, 0, 127));
    painter->drawPath(outside.subtracted(hole));
}

void ImageOverlay::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A second left press during a drag must not replace the band, which would leak the first
        // one.
        if (m_rubberBand)
            return;
        m_rubberBand = new SelectionRubberband(event->pos(), this);
        // Both grabs are given back in mouseReleaseEvent, or in handleKeyPress on Escape.
        grabKeyboard();
        grabMouse();
    } else if (event->button() == Qt::RightButton && !(event->buttons() & Qt::LeftButton)) {
        QApplication::setOverrideCursor(Qt::OpenHandCursor);
        m_panStart = event->scenePos();
    } else {
        QGraphicsItem::mousePressEvent(event);
    }
}

void ImageOverlay::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_rubberBand) {
        prepareGeometryChange();
        // Goes negative when dragging up or left: a band begun at (100, 100) and pulled to (40,
        // 70) has size (-60, -30). The release normalizes it to a 60 x 30 rectangle at (40, 70).
        const QPointF size = event->pos() - m_rubberBand->pos();
        m_rubberBand->setSize(QSizeF(size.x(), size.y()));
    } else if (event->buttons() & Qt::RightButton) {
        LOG_EDIT_USAGE_ONCE("Pan scene");
        const QPointF delta = event->scenePos() - m_panStart;
        // Each move applies only the step since the last one, so the start point follows the
        // pointer.
        m_panStart = event->scenePos();
        scanStore().translateScan(delta);
        if (m_imageItem)
            m_imageItem->setTransform(scanStore().getPreviewTransform());
        // The same shift as the scan's, so the selection stays over the same part of it.
        m_selectionItem->setPos(m_selectionItem->pos() + delta);
    } else {
        QGraphicsItem::mouseMoveEvent(event);
    }
}

void ImageOverlay::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (!m_rubberBand) {
        QGraphicsItem::mouseReleaseEvent(event);
        return;
    }
    ungrabKeyboard();
    ungrabMouse();
    const QRectF r = m_rubberBand->rect().normalized().translated(m_rubberBand->pos());
    if (r.width() >= 10 && r.height() >= 10) {
        LOG_EDIT_USAGE_ONCE("Change selection (new)");
        // The overlay sits at the selection item's origin, so r needs no mapping. It is set before
        // the callback, which can then read the new rectangle.
        m_selectionItem->setSelectionRect(r);
        if (m_onNewSelection)
            m_onNewSelection();
    } else {
        qDebug("Ignoring selection (%fx%f) - too small", r.width(), r.height());
    }
    dropRubberBand();
}

// Returns true only when Escape has ended a drag. The button is still down then; its release finds
// no band and leaves the selection as it was.
bool ImageOverlay::handleKeyPress(QKeyEvent* event)
{
    qDebug() << "ImageOverlay handleKeyPress m_rubberBand " << static_cast<QGraphicsItem*>(m_rubberBand);
    if (!event || event->key() != Qt::Key_Escape || !m_rubberBand)
        return false;
    ungrabKeyboard();
    ungrabMouse();
    dropRubberBand();
    return true;
}

void ImageOverlay::dropRubberBand()
{
    if (m_rubberBand && m_rubberBand->scene())
        m_rubberBand->scene()->removeItem(m_rubberBand);
    delete m_rubberBand;
    // Without this the next left press would take the deleted band for a running drag.
    m_rubberBand = nullptr;
}
