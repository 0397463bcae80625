#pragma once

#include "foundation/pose/Pose.h"

#include <QGraphicsObject>
#include <QPixmap>
#include <QTransform>

namespace rendering {

// One frame of the live image shown in the Qt scene. Its place follows its
// absolute pose through two transforms shared by every item: frame units
// (metres) to first-frame pixels, then the live subsampling.
class CustomPixmapItem : public QGraphicsObject {
public:
    using pose2 = Utilities::Types::Basic::pose2;

    CustomPixmapItem(int index, const pose2& relPose, const QPixmap& pixmap, QGraphicsItem* parent = nullptr,
        QGraphicsScene* scene = nullptr);

    // Moves and turns the item to the pose.
    void setAbsPose(const pose2& pose);
    // The pose relative to the previous item; does not move the item.
    void setRelPose(const pose2& pose) { m_relPose = pose; }
    void setHighlighted(bool highlighted);
    void setSmooth(bool smooth) { m_smooth = smooth ? 1 : 0; }
    // Where the pixmap's top-left corner lies in item coordinates: the item's
    // origin is the frame's own origin, about which its pose turns it.
    void setPixmapOffset(const QPointF& offset);

    const pose2& relPose() const { return m_relPose; }
    const pose2& absPose() const { return m_absPose; }
    int index() const { return m_index; }
    bool isHighlighted() const { return m_highlighted; }
    bool isSmooth() const { return m_smooth == 1; }
    const QPixmap& pixmap() const { return m_pixmap; }
    QPointF pixmapOffset() const { return m_offset; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Shared by all items; set by the blender whenever it starts a group.
    static void setItemBaseTransform(const QTransform& transform);
    // Stores a uniform scale of 1 / factor.
    static void setItemScale(float factor);
    static QTransform itemBaseTransform();
    static QTransform itemScaleTransform();

private:
    QPixmap m_pixmap;
    std::int32_t m_smooth = 0;
    pose2 m_relPose;
    pose2 m_absPose;
    bool m_highlighted = false;
    std::int32_t m_index;
    QPointF m_offset;
};

} // namespace rendering
