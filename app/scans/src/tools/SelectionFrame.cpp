/*
 * Draws the selection's border and moves the whole selection when that border is dragged; also
 * holds the rubber band that ImageOverlay stretches for a new selection. The frame's own rectangle
 * does not change in a drag: the parent item is moved, and overlay, handles and arrow go with it.
 * A press has to come first, as it stores the position that the moves start from.
 */
#include "scans/tools/SelectionFrame.h"

#include "tools/EditLog.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>

namespace {

// Reach of the grab band on either side of the border, so the band is 14 wide.
const double kGrip = 7;

QCursor moveCursor()
{
    const QPixmap pixmap(QStringLiteral(":/images/pebble_cam_scale_mv.cur"));
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

} // namespace

SelectionFrame::SelectionFrame(QGraphicsItem* imageItem, QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsRectItem(parent)
    , m_imageItem(imageItem)
{
    if (parent && scene && parent->scene() != scene)
        scene->addItem(parent);
    setZValue(20);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

QRectF SelectionFrame::boundingRect() const
{
    return rect().adjusted(-kGrip, -kGrip, kGrip, kGrip);
}

// Only a band around the border counts as hit. For a 100 x 60 rectangle at the origin it lies
// between (-7, -7, 107, 67) and (7, 7, 93, 53), so a press at (50, 30) falls through to the
// overlay.
QPainterPath SelectionFrame::shape() const
{
    QPainterPath outer;
    outer.addRect(rect().adjusted(-kGrip, -kGrip, kGrip, kGrip));
    QPainterPath inner;
    inner.addRect(rect().adjusted(kGrip, kGrip, -kGrip, -kGrip));
    return outer.subtracted(inner);
}

void SelectionFrame::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    LOG_EDIT_USAGE_ONCE("Enter selectionFrame paint");
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(rect());
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(rect().adjusted(-1, -1, 1, 1));
}

void SelectionFrame::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(moveCursor());
}

void SelectionFrame::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(moveCursor());
}

void SelectionFrame::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void SelectionFrame::mousePressEvent(QGraphicsSceneMouseEvent*)
{
    if (parentItem())
        m_pressPos = parentItem()->pos();
}

void SelectionFrame::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    LOG_EDIT_USAGE_ONCE("Change selection (pan)");
    // Measured from the press, not from the last move, so no error builds up over a long drag.
    if (parentItem())
        parentItem()->setPos(m_pressPos + (event->scenePos() - event->buttonDownScenePos(Qt::LeftButton)));
}

// Starts empty at the press point; the position stays there and only the size follows the pointer.
SelectionRubberband::SelectionRubberband(const QPointF& start, QGraphicsItem* parent)
    : QGraphicsRectItem(0, 0, 0, 0, parent)
{
    setZValue(22);
    setPen(QPen(QBrush(Qt::red), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    setPos(start);
}

void SelectionRubberband::setSize(const QSizeF& size)
{
    // The size may be negative while dragging up or left; the overlay normalizes it on release.
    setRect(QRectF(rect().topLeft(), size));
}
