#pragma once

#include <QColor>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPointF>

#include <map>

namespace rendering {
// The Qt scene's glow lives in its own namespace: the OpenGL live view has a
// glow of the same name (render/blend/GlowItem.h) and one program may hold both.
namespace qt {

// A coloured, fading border around the newest frame; the colour tells how
// fast the scanner moves (green, yellow, red, gray; level 4 shows nothing).
//
//     glow.setValue(speed);        // level rule, with some hysteresis
//     glow.setOrigin(groupPos); glow.setGlowScale(s);
//     glow.setGeometry(corners);   // top-left, bottom-left, bottom-right, top-right
class GlowItem : public QGraphicsPixmapItem {
public:
    static constexpr int kLevelCount = 5;

    explicit GlowItem(QGraphicsItem* parent = nullptr, QGraphicsScene* scene = nullptr);

    // Back to level 0; the picture shown stays until the next level change.
    void clear() { m_level = 0; }
    // Moves the level by the speed value x.
    void setValue(float x);
    // Shows the image of `level` if it differs from the current one or
    // `force` is set; levels outside 0..4 are ignored.
    void setLevel(int level, bool force);
    // Eight floats: the newest frame's corners (x, y) in live pixels, in the
    // order top-left, bottom-left, bottom-right, top-right. The first call
    // renders the level images from that frame's size.
    void setGeometry(const float corners[8]);

    void setOrigin(const QPointF& origin) { m_origin = origin; }
    void setGlowScale(float scale) { m_scale = scale; }

    int level() const { return m_level; }
    float frameWidth() const { return m_width; }
    float frameHeight() const { return m_height; }
    float angle() const { return m_angle; }
    bool hasImages() const { return !m_images.empty(); }
    // The pre-rendered image of a level; null before the first geometry update.
    QImage image(int level) const;

    // The level the rule gives for speed x from level `current`.
    static int nextLevel(int current, float x);

private:
    void renderImages();
    QImage renderLevel(float margin, const QColor& colour) const;

    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_angle = 0.0f;
    float m_scale = 1.0f;
    QPointF m_origin;
    std::int32_t m_level = 4;
    std::map<int, QImage> m_images;
    std::map<int, QColor> m_colours;
    std::map<int, float> m_margins;
};

} // namespace qt
} // namespace rendering
