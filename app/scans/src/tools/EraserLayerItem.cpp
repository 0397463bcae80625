/*
 * Draws eraser strokes into a mask image that the caller owns and must keep alive while it is set
 * here. A new or cleared mask is white, and strokes take away what is there instead of adding
 * colour. The item's own paint is empty, so drawLine hands back the touched area for the caller to
 * use.
 */
#include "scans/tools/EraserLayerItem.h"

#include "tools/EditLog.h"

#include "veneer/QLogger.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace Ui {

EraserLayerItem::EraserLayerItem(QGraphicsItem* parent)
    : QGraphicsRectItem(parent)
{
}

void EraserLayerItem::setImage(QImage* mask)
{
    // A null mask is ignored and the one set before stays in use.
    if (!mask || mask->isNull())
        return;
    m_image = mask;
    setRect(QRectF(mask->rect()));
    m_image->fill(QColor(Qt::white).rgba());
    update();
}

void EraserLayerItem::clear()
{
    if (!m_image)
        return;
    m_image->fill(Qt::white);
    update();
}

QRect EraserLayerItem::drawLine(int mode, const QPointF& from, const QPointF& to, float width)
{
    if (!m_image || m_image->isNull())
        return QRect();
    QPainter::CompositionMode composition;
    switch (mode) {
    case DestinationOut:
        composition = QPainter::CompositionMode_DestinationOut;
        break;
    case Clear:
        composition = QPainter::CompositionMode_Clear;
        break;
    default:
        // A caller's mistake; refusing it keeps the edit going.
        QLOG_ERROR(scans_detail::editLogger()) << "Unknown EraserLayerItem::CompositionMode.";
        return QRect();
    }
    if (!m_painter.begin(m_image))
        return QRect();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    // Both modes take away coverage, so the pen's black never shows; only its opacity counts.
    m_painter.setPen(
        QPen(QBrush(Qt::black, Qt::SolidPattern), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.setCompositionMode(composition);
    QPointF end = to;
    if (std::abs(from.x() - to.x()) <= 1e-12 && std::abs(from.y() - to.y()) <= 1e-12)
        end += QPointF(0.1, 0.1); // a press without movement leaves a dot
    m_painter.drawLine(from, end);
    // Ends here so that the mask is free for others between strokes.
    m_painter.end();

    // Half the pen plus 5 for soft edges and rounding: a width of 20 gives 15, so a line from (10,
    // 10) to (50, 10) reports (-5, -5) to (65, 25).
    const int m = int(width * 0.5f + 5);
    const int x1 = qRound(from.x()), y1 = qRound(from.y()), x2 = qRound(end.x()), y2 = qRound(end.y());
    const QRect area
        = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
              .adjusted(-m, -m, m, m);
    update(QRectF(area));
    return area;
}

void EraserLayerItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
}

} // namespace Ui
