/*
 * Turns the scan under a selection that stays put, by dragging an arrow or by a given angle. A
 * press stores the pivot and the pointer position in scene coordinates and shows the grid, a pivot
 * marker and a guide line. Each move turns the scan by the angle since the previous move, and the
 * release hides the helpers. Both ways go through turnView, which changes the shared scan store
 * and then copies its transform to the image item.
 */
#include "scans/tools/RotationArrow.h"

#include "scans/tools/RotationGrid.h"
#include "scans/tools/SelectionItem.h"
#include "tools/EditLog.h"
#include "tools/EditResources.h"
#include "tools/EditStore.h"

#include <QCursor>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

using scans_detail::scanStore;

RotationArrow::RotationArrow(QGraphicsItem* parent, QGraphicsItem* imageItem, RotationGrid* grid)
    : QGraphicsSvgItem(parent)
    , m_imageItem(imageItem)
    , m_grid(grid)
{
    initEditModeResources();
    setSharedRenderer(new QSvgRenderer(QStringLiteral(":/images/rotationArrow.svg"), this));
    setZValue(31);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setOpacity(0.7);

    // The picture stands centred above its position, its bottom edge 20
    // units above it, and scales about that bottom edge.
    const QRectF b = boundingRect();
    setTransformOriginPoint(b.width() / 2, b.height());
    setTransform(QTransform::fromTranslate(-b.width() / 2, -20 - b.height()), true);
    setScale(2.0);

    const QPen pen(QBrush(Qt::red), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // Marker and line are children of the selection, not of the arrow, so the arrow's scale and
    // opacity do not touch them and they use selection coordinates.
    m_pivotMarker = new QGraphicsEllipseItem(parent);
    m_pivotMarker->setPen(pen);
    m_pivotMarker->hide();
    m_guideLine = new QGraphicsLineItem(parent);
    m_guideLine->setPen(pen);
    m_guideLine->setOpacity(0.6);
    m_guideLine->hide();
    setZValue(50);
}

void RotationArrow::setArrowPos(const QPointF& pos)
{
    setPos(pos);
}

void RotationArrow::adaptScale(float width)
{
    if (width >= 500.0f)
        return;
    // Shrinks the arrow for narrow selections: 400 wide gives 1.6, and 250 or less gives 1.0. The
    // formula meets the full 2.0 at 500.
    setScale(width > 250.0f ? 2.0f * width / 500.0f : 1.0f);
}

QPointF RotationArrow::selectionCentre() const
{
    // The cast is unchecked, so the arrow's parent must be a SelectionItem or null. The result is
    // in the parent's coordinates.
    auto* selection = static_cast<SelectionItem*>(parentItem());
    return selection ? selection->selectionRect().center() : QPointF();
}

void RotationArrow::turnView(float degrees, const QPointF& centre)
{
    // The store turns about a scene point, while the centre comes in selection coordinates.
    const QPointF pivot = parentItem() ? parentItem()->mapToScene(centre) : centre;
    scanStore().rotateScan(degrees, pivot);
    // Read after rotateScan, or the picture would lag one step behind.
    if (m_imageItem)
        m_imageItem->setTransform(scanStore().getPreviewTransform());
}

void RotationArrow::rotateImage(float degrees)
{
    const QPointF c = selectionCentre();
    turnView(degrees, c);
    m_pivotMarker->setRect(c.x() - 5, c.y() - 5, 10, 10);
    hideHelpers();
}

void RotationArrow::hideHelpers()
{
    if (m_grid)
        m_grid->hide();
    m_pivotMarker->hide();
    m_guideLine->hide();
}

void RotationArrow::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (event->widget())
        event->widget()->setCursor(Qt::OpenHandCursor);
    setOpacity(0.95);
}

void RotationArrow::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    // The hand was set on the widget, not on this item, so Qt does not take it back and a cursor
    // has to be set here.
    if (event->widget()) {
        const QPixmap pixmap(QStringLiteral(":/images/selectionArrowSlim.png"));
        event->widget()->setCursor(QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2));
    }
    setOpacity(0.6);
}

void RotationArrow::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() & Qt::RightButton) {
        // An ignored press goes on to the items below, and the arrow gets no moves or release for
        // it.
        event->ignore();
        return;
    }
    const QPointF c = selectionCentre();
    // Kept for the whole drag, so that every step is measured about the same point.
    m_pivotScene = parentItem() ? parentItem()->mapToScene(c) : c;
    if (m_grid)
        m_grid->show();
    m_lastScenePos = event->scenePos();
    m_pivotMarker->setRect(c.x() - 5, c.y() - 5, 10, 10);
    m_pivotMarker->show();
    const QPointF from = parentItem() ? parentItem()->mapFromScene(mapToScene(event->pos())) : event->pos();
    m_guideLine->setLine(QLineF(from, c));
    m_guideLine->show();
}

void RotationArrow::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    LOG_EDIT_USAGE_ONCE("Rotate manually");
    // Has to be built before m_lastScenePos is overwritten below.
    const QLineF previous(m_lastScenePos, m_pivotScene);
    const QLineF current(event->scenePos(), m_pivotScene);
    m_lastScenePos = event->scenePos();
    // Clockwise on screen is positive: from right of the pivot to straight below it gives 90.
    // angleTo stays within 0 to 360, so the way back gives 270, which is the same turn as -90.
    const auto angle = float(current.angleTo(previous));
    const QPointF c = selectionCentre();
    turnView(angle, c);
    m_pivotMarker->setRect(c.x() - 5, c.y() - 5, 10, 10);
    const QPointF pointer = parentItem() ? parentItem()->mapFromScene(event->scenePos()) : event->scenePos();
    m_guideLine->setLine(QLineF(pointer, c));
}

void RotationArrow::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    hideHelpers();
}
