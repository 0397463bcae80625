/*
 * Puts the selection together from overlay, frame, eight handles, arrow and grid, and draws
 * nothing itself. Every change of the rectangle goes through setSelectionRect, which keeps the
 * parts in step; the frame's rectangle is the one read back. New rectangles come from the
 * overlay's rubber band, from a dragged handle or from rotate().
 */
#include "scans/tools/SelectionItem.h"

#include "scans/tools/ImageOverlay.h"
#include "scans/tools/RotationArrow.h"
#include "scans/tools/RotationGrid.h"
#include "scans/tools/SelectionFrame.h"
#include "scans/tools/SelectionHandle.h"

#include <QGraphicsScene>
#include <QTransform>

SelectionItem::SelectionItem(const QRectF& rect, QGraphicsItem* imageItem,
    NewSelectionCallback onNewSelection, QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsItem(parent)
{
    if (parent && scene && parent->scene() != scene)
        scene->addItem(parent);
    m_overlay = new ImageOverlay(imageItem, this, scene, std::move(onNewSelection));
    m_frame = new SelectionFrame(imageItem, this, scene);
    // The loop index is the handle's position and also its place in the array in setSelectionRect.
    for (int position = 0; position < 8; ++position)
        m_handles.push_back(new SelectionHandle(position, this, scene));
    // Made before the arrow, which keeps a pointer to it.
    m_grid = new RotationGrid(nullptr, scene);
    m_arrow = new RotationArrow(this, imageItem, m_grid);
    // Set before setSelectionRect, which hands the limit to every handle.
    m_handleLimit = 99999999;
    setSelectionRect(rect);
}

SelectionItem::~SelectionItem()
{
    // The grid is a top-level item of the scene, not a child.
    delete m_grid;
}

void SelectionItem::setSelectionRect(const QRectF& r)
{
    m_overlay->setRect(r);
    m_frame->setRect(r);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Clockwise from the top left corner; the order must match the handle positions.
    const QPointF positions[8] = {{x, y}, {x + w / 2, y}, {x + w, y}, {x + w, y + h / 2}, {x + w, y + h},
        {x + w / 2, y + h}, {x, y + h}, {x, y + h / 2}};
    for (int i = 0; i < 8; ++i)
        m_handles[size_t(i)]->setPos(positions[i]);
    m_arrow->setArrowPos(positions[SelectionHandle::Top]);
    m_arrow->adaptScale(float(w));
    for (SelectionHandle* handle : m_handles)
        handle->setLimit(m_handleLimit);
}

QRectF SelectionItem::selectionRect() const
{
    return m_frame->rect();
}

void SelectionItem::rotate(float degrees)
{
    m_arrow->rotateImage(degrees);
    const QPointF c = selectionRect().center();
    QTransform turn;
    // The outline turns against the scan, and mapRect takes the upright box around it: 200 x 100
    // turned by 90 becomes 100 x 200 about the same centre.
    turn.translate(c.x(), c.y()).rotate(-degrees).translate(-c.x(), -c.y());
    setSelectionRect(turn.mapRect(selectionRect()));
}

void SelectionItem::setHandleLimit(int limit)
{
    m_handleLimit = limit;
    for (SelectionHandle* handle : m_handles)
        handle->setLimit(limit);
}

bool SelectionItem::handleKeyPress(QKeyEvent* event)
{
    return m_overlay->handleKeyPress(event);
}

QRectF SelectionItem::boundingRect() const
{
    // Empty because the children do all the drawing and take the mouse with their own bounds.
    return QRectF(0, 0, 0, 0);
}

void SelectionItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
}
