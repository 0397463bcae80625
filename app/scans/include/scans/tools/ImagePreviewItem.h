#pragma once

#include "scans/tools/EraserLayerItem.h"

#include <QGraphicsRectItem>
#include <QPointF>

class QImage;

namespace Ui {

// The edit scene's picture of the scan: paints the scan store's preview
// image at its origin and keeps the eraser layer as a child. After a stroke
// the next paint has the store merge the mask into the preview; after the
// mask was cleared it has the store rebuild the preview.
class ImagePreviewItem : public QGraphicsRectItem {
public:
    explicit ImagePreviewItem(QGraphicsItem* parent = nullptr);

    // The item takes the mask's rectangle; the mask is filled white.
    void initEraserMask(QImage* mask);
    QImage* eraserMask() const { return m_eraserLayer->image(); }
    bool needsEraserMask() const;
    void reset() { m_dirty = false; }
    // Returns the area asked to repaint, in item coordinates.
    QRect drawEraserLine(int mode, const QPointF& from, const QPointF& to, float width);
    // Undoes every stroke.
    void clearEraser();
    // The item paints the store's current preview itself; nothing to keep.
    void setPreviewImage(QImage&) { }
    bool isDirty() const { return m_dirty; }
    EraserLayerItem* eraserLayer() const { return m_eraserLayer; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    EraserLayerItem* m_eraserLayer;
    bool m_dirty = false;
    bool m_fullUpdate = false;
};

} // namespace Ui
