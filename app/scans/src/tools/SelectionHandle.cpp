/*
 * One of the eight grips that resize the selection. A press stores the selection's rectangle; each
 * move passes that rectangle and the whole distance since the press to dragged(), which works out
 * the new one without touching any item. The result goes to the parent's setSelectionRect, which
 * also puts this handle in its new place. The position number decides which edges follow the
 * pointer and which cursor is shown.
 */
#include "scans/tools/SelectionHandle.h"

#include "scans/tools/SelectionItem.h"
#include "tools/EditLog.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

QString cursorFile(int position)
{
    switch (position) {
    case SelectionHandle::TopLeft:
    case SelectionHandle::BottomRight:
        // Opposite handles pull along the same line and so share a cursor.
        return QStringLiteral(":/images/pebble_cam_scale_bl.cur");
    case SelectionHandle::Top:
    case SelectionHandle::Bottom:
        return QStringLiteral(":/images/pebble_cam_scale_v.cur");
    case SelectionHandle::TopRight:
    case SelectionHandle::BottomLeft:
        return QStringLiteral(":/images/pebble_cam_scale_tl.cur");
    case SelectionHandle::Right:
    case SelectionHandle::Left:
        return QStringLiteral(":/images/pebble_cam_scale_h.cur");
    default:
        return QString();
    }
}

// A corner answers true to two of these four tests, so dragged() moves two edges for it.
bool movesTop(int p)
{
    return p == SelectionHandle::TopLeft || p == SelectionHandle::Top || p == SelectionHandle::TopRight;
}
bool movesRight(int p)
{
    return p == SelectionHandle::TopRight || p == SelectionHandle::Right || p == SelectionHandle::BottomRight;
}
bool movesBottom(int p)
{
    return p == SelectionHandle::BottomRight || p == SelectionHandle::Bottom
        || p == SelectionHandle::BottomLeft;
}
bool movesLeft(int p)
{
    return p == SelectionHandle::TopLeft || p == SelectionHandle::BottomLeft || p == SelectionHandle::Left;
}

} // namespace

SelectionHandle::SelectionHandle(int position, QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsRectItem(-7, -7, 14, 14, parent)
    , m_position(position)
{
    if (parent && scene && parent->scene() != scene)
        scene->addItem(parent);
    setBrush(QBrush(Qt::white, Qt::SolidPattern));
    setPen(QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    setZValue(21);
    setAcceptedMouseButtons(Qt::LeftButton);
    const QString file = cursorFile(position);
    if (!file.isEmpty()) {
        const QPixmap pixmap(file);
        setCursor(QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2));
    }
}

// Moves the edges that belong to the position and leaves the opposite ones fixed. An edge pulled
// past its opposite stops one unit short of it, so the rectangle never flips.
QRectF SelectionHandle::dragged(
    int position, const QRectF& R, double dx, double dy, double originX, int rightLimit)
{
    double x = R.x(), y = R.y(), w = R.width(), h = R.height();
    if (movesTop(position)) {
        // With a height of 100, a pull of 150 is cut to 99: the top stops one unit above the
        // bottom.
        const double d = dy >= R.height() ? R.height() - 1 : dy;
        y = R.y() + d;
        h = R.height() - d;
    }
    if (movesRight(position)) {
        // With a width of 100, a pull of -130 becomes -99 and leaves a width of 1.
        const double e = (dx < 0 && std::abs(dx) >= R.width()) ? 1 - R.width() : dx;
        w = R.width() + e;
        // The tool panel: the right edge stops at the limit, or where it
        // already was when the selection reached beyond it before.
        const double maxRight = std::max(double(rightLimit), originX + R.x() + R.width());
        // The limit is in scene units, hence originX. With origin 50, x 10, width 100 and limit
        // 400, a pull of 300 would end at 460 and is cut to a width of 340. With limit 100 the
        // edge may still go back out to 160, where it was.
        if (originX + x + w > maxRight)
            w = std::max(1.0, maxRight - originX - x);
    }
    if (movesBottom(position)) {
        const double e = (dy < 0 && std::abs(dy) >= R.height()) ? 1 - R.height() : dy;
        h = R.height() + e;
    }
    if (movesLeft(position)) {
        const double d = dx >= R.width() ? R.width() - 1 : dx;
        x = R.x() + d;
        w = w - d;
    }
    return QRectF(x, y, w, h);
}

void SelectionHandle::mousePressEvent(QGraphicsSceneMouseEvent*)
{
    // Moves work from this copy, because the selection's own rectangle changes with every step.
    if (auto* selection = static_cast<SelectionItem*>(parentItem()))
        m_pressRect = selection->selectionRect();
}

void SelectionHandle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    auto* selection = static_cast<SelectionItem*>(parentItem());
    if (!selection)
        return;
    LOG_EDIT_USAGE_ONCE("Change selection (resize)");
    const QPointF d = event->scenePos() - event->buttonDownScenePos(Qt::LeftButton);
    const QRectF N = dragged(m_position, m_pressRect, d.x(), d.y(), selection->scenePos().x(), m_limit);
    // A selection that started with an empty side can still give an empty result, which is
    // dropped.
    if (N.width() > 0 && N.height() > 0)
        selection->setSelectionRect(N);
}
