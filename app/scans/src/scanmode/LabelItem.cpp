/*
 * Draws a text in a rounded, filled box into an image and shows that image as the item's pixmap.
 * The setters only store their value and mark the label dirty; setText also redraws through
 * updateImage, so after another setter nothing changes on screen until setText or updateImage is
 * called. The image is kept between redraws and is made anew only when the required size, rounded
 * up by nextPowerOfTwo, differs.
 */
#include "scans/scanmode/LabelItem.h"

#include "scans/scanmode/PowerOfTwo.h"

#include "foundation/util/NumericHelpers.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>

namespace Ui {

LabelItem::LabelItem(QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent)
{
}

void LabelItem::setText(const QString& text)
{
    m_text = text;
    m_dirty = true;
    updateImage();
}

void LabelItem::setFont(const QFont& font)
{
    m_font = font;
    m_dirty = true;
}

void LabelItem::setPen(const QPen& pen)
{
    m_pen = pen;
    m_dirty = true;
}

void LabelItem::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    m_dirty = true;
}

void LabelItem::setOutlineColor(const QColor& color)
{
    m_outlineColor = color;
    m_dirty = true;
}

void LabelItem::setCornerRadius(int radius)
{
    m_cornerRadius = radius;
    m_dirty = true;
}

void LabelItem::setPadding(int x, int y)
{
    m_paddingX = x;
    m_paddingY = y;
    m_dirty = true;
}

void LabelItem::setFixedSize(int width, int height)
{
    m_fixedSize = QSize(width, height);
    m_dirty = true;
}

void LabelItem::updateImage()
{
    if (!m_dirty)
        return;
    setPixmap(QPixmap());
    QSize box = m_fixedSize;
    const bool fixed = box.width() != 0 || box.height() != 0;
    if (fixed) {
        const QSize padded(
            pb_utilities::nextPowerOfTwo(box.width()), pb_utilities::nextPowerOfTwo(box.height()));
        if (m_image.size() != padded) {
            qDebug() << "Update label with fixed size.";
            m_image = QImage(box, QImage::Format_ARGB32_Premultiplied);
        }
    } else {
        const QFontMetrics metrics(m_font);
        // The extra 2 is taken off again for the frame: a text 80 wide with padding 5 gives a box
        // of 92, a frame of 90 and a text area of 80.
        box = QSize(
            metrics.horizontalAdvance(m_text) + 2 * m_paddingX + 2, metrics.height() + 2 * m_paddingY + 2);
        const QSize padded(
            pb_utilities::nextPowerOfTwo(box.width()), pb_utilities::nextPowerOfTwo(box.height()));
        if (m_image.size() != padded) {
            qDebug() << "Update label with variable size.";
            m_image = QImage(box, QImage::Format_ARGB32_Premultiplied);
        }
    }
    padToPowerOfTwo(m_image);
    m_imageSize = m_image.size();
    // A new QImage holds undefined pixels and a reused one the old text; 0 is fully transparent.
    m_image.fill(0);

    const QRect frame(0, 0, box.width() - 2, box.height() - 2);
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(m_outlineColor);
    painter.setBrush(QBrush(m_backgroundColor, Qt::SolidPattern));
    painter.drawRoundedRect(frame, m_cornerRadius, m_cornerRadius, Qt::AbsoluteSize);
    painter.setPen(m_pen);
    // A fixed box ignores the padding.
    const QRect textArea = fixed ? frame : frame.adjusted(m_paddingX, m_paddingY, -m_paddingX, -m_paddingY);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignHCenter, m_text);
    // The painter must be done with the image before it is copied to a pixmap.
    painter.end();
    setPixmap(QPixmap::fromImage(m_image));
    m_dirty = false;
}

} // namespace Ui
