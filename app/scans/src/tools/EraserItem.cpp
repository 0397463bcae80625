/*
 * Draws the eraser's outline as a ring with a small cross, and passes presses and moves on as
 * signals. It erases nothing itself: whoever is connected to the signals does that. The pressed
 * flag, set on press and dropped on release, only changes how the outline is drawn.
 */
#include "scans/tools/EraserItem.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

EraserItem::EraserItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    setCursor(Qt::BlankCursor);
    // A right press is reported too; the edit scene draws for the left only.
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

void EraserItem::setSize(int size)
{
    if (size == m_size)
        return;
    // Must run before m_size changes, so that the scene still sees the old bounds.
    prepareGeometryChange();
    m_size = size;
}

QRectF EraserItem::boundingRect() const
{
    const int n = m_size;
    const int h = n / 2;
    return QRectF(-h, -h, n, n);
}

void EraserItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const int n = m_size;
    const int h = n / 2;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_pressed ? Qt::lightGray : Qt::black, 1));
    painter->drawEllipse(QRect(-h, -h, n, n));
    painter->setPen(QPen(Qt::white, 1));
    painter->drawEllipse(QRect(-h - 1, -h - 1, n + 2, n + 2));
    painter->drawEllipse(QRect(1 - h, 1 - h, n - 2, n - 2));

    painter->setRenderHint(QPainter::Antialiasing, false);
    const int k = m_pressed ? 2 : 4;
    // The arms leave the centre free: with k = 4 the left one runs from -4 to -1 and the right one
    // from 1 to 4. The wide white pass goes first and becomes a border around the grey one.
    const QLine cross[4] = {{-k, 0, -1, 0}, {1, 0, k, 0}, {0, -k, 0, -1}, {0, 1, 0, k}};
    painter->setPen(QPen(Qt::white, 3));
    painter->drawLines(cross, 4);
    painter->setPen(QPen(Qt::darkGray, 1));
    painter->drawLines(cross, 4);
}

void EraserItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressed = true;
    emit eraseClicked(event);
    update();
}

void EraserItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    emit eraseMoved(event);
}

void EraserItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    m_pressed = false;
    update();
}
