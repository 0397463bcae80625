#include "scans/tools/ImagePreviewItem.h"

#include "tools/EditLog.h"
#include "tools/EditStore.h"

#include "veneer/QLogger.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace Ui {

using scans_detail::scanStore;

ImagePreviewItem::ImagePreviewItem(QGraphicsItem* parent)
    : QGraphicsRectItem(parent)
    , m_eraserLayer(new EraserLayerItem(this))
{
    setBrush(QBrush(Qt::transparent));
    // No pen at all: an invisible pen of width 1 would still widen the
    // bounding rectangle by half a pixel, and a selection of the whole scan,
    // made from that rectangle, would come out a pixel larger with a
    // half-transparent border.
    setPen(Qt::NoPen);
}

void ImagePreviewItem::initEraserMask(QImage* mask)
{
    if (mask)
        setRect(QRectF(mask->rect()));
    m_eraserLayer->setImage(mask);
    m_dirty = true;
}

bool ImagePreviewItem::needsEraserMask() const
{
    const QImage* mask = m_eraserLayer->image();
    return !mask || mask->isNull();
}

QRect ImagePreviewItem::drawEraserLine(int mode, const QPointF& from, const QPointF& to, float width)
{
    const QRect area = m_eraserLayer->drawLine(mode, from, to, width);
    m_dirty = true;
    m_fullUpdate = (mode == EraserLayerItem::Clear);
    return area;
}

void ImagePreviewItem::clearEraser()
{
    m_eraserLayer->clear();
    m_dirty = true;
    m_fullUpdate = true;
    update();
}

void ImagePreviewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const auto& logger = scans_detail::editLogger();
    QLOG_INFO(logger) << "Entering image preview paint";
    if (m_dirty) {
        QLOG_INFO(logger) << "ImagePreviewItem::paint m_dirty is true";
        scanStore().refreshPreview(m_fullUpdate);
        m_dirty = false;
    }
    QLOG_INFO(logger) << "ImagePreviewItem::paint ENABLE_DIRECT_RENDERING";
    const QImage& preview = scanStore().getImagePreview();
    if (!preview.isNull())
        painter->drawImage(QPointF(0, 0), preview);
    QLOG_INFO(logger) << "Leaving image preview paint event";
}

} // namespace Ui
