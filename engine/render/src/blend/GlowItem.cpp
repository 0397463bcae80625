/*
 * Draws a coloured glow around a four-cornered outline, with the level picked from the speed. Each
 * update first advances the level and then draws it, so a new speed shows in the same frame. A
 * reset sets the level directly and holds it for a number of updates, during which speeds are
 * ignored.
 */
#include "render/blend/GlowItem.h"

#include "render/blend/SpeedGlowLevel.h"
#include "render/gl/ColourOnlyWrites.h"
#include "render/gl/GlHeaders.h"

#include <algorithm>
#include <cmath>

namespace rendering {

namespace {

constexpr int kHoldAfterReset = 10;
// Just below pi / 4: the corners are cut at 45 degrees.
constexpr float kQuarterTurnHalf = 0.7853975f;

const GlowItem::LevelStyle kStyles[3] = {
    {0.f, 1.f, 0.f, 30, 0.85f},
    {1.f, 1.f, 0.f, 40, 0.9f},
    {1.f, 0.f, 0.f, 70, 0.95f},
};

} // namespace

const GlowItem::LevelStyle& GlowItem::style(int level)
{
    return kStyles[std::clamp(level, 0, 2)];
}

void GlowItem::reset(int level)
{
    m_hold = kHoldAfterReset;
    m_level = level;
}

void GlowItem::update(const float matrix[16], const float corners[8], boost::optional<double> speed)
{
    advance(speed);
    draw(matrix, corners);
}

void GlowItem::advance(boost::optional<double> speed)
{
    // The hold is tested before it is lowered, and it runs down even without a speed: after a
    // reset ten calls leave the level alone and the eleventh may change it.
    if (speed && m_hold == 0)
        m_level = nextSpeedGlowLevel(m_level, *speed);
    m_hold = m_hold > 0 ? m_hold - 1 : 0;
}

void GlowItem::draw(const float matrix[16], const float corners[8]) const
{
    if (!matrix || !corners)
        return;
    const oal::ColourOnlyWrites colourOnly;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLoadMatrixf(matrix);

    struct Point {
        float x, y;
    };
    const Point c0{corners[0], corners[1]};
    const Point c1{corners[2], corners[3]};
    const Point c2{corners[4], corners[5]};
    const Point c3{corners[6], corners[7]};
    // The direction of the edge from c0 to c1. At theta 0, ring k moves that edge by k towards
    // positive y and the opposite edge the other way, so c2 and c3 must lie on the negative y side
    // for the rings to grow outwards.
    const float theta = std::atan2(c1.y - c0.y, c1.x - c0.x);
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    const float sCut = std::sin(theta + kQuarterTurnHalf);
    const float cCut = std::cos(theta + kQuarterTurnHalf);

    const LevelStyle& look = style(m_level);
    float alpha = 1.f;
    for (int k = 1; k <= look.rings; ++k) {
        // Opacity falls by a constant factor: at level 0 the rings have 0.85, 0.7225 and so on,
        // down to about 0.008 at ring 30.
        alpha *= look.opacityFactor;
        glColor4f(look.r, look.g, look.b, alpha);
        const float a = float(k) * s;
        const float b = float(k) * c;
        const float e = float(k) * sCut;
        const float d = float(k) * cCut;
        // Each ring one unit further out than the last, corners cut.
        glBegin(GL_LINE_LOOP);
        glVertex2f(c0.x - a, c0.y + b);
        glVertex2f(c1.x - a, c1.y + b);
        glVertex2f(c1.x + d, c1.y + e);
        glVertex2f(c1.x + b, c1.y + a);
        glVertex2f(c2.x + b, c2.y + a);
        glVertex2f(c2.x + e, c2.y - d);
        glVertex2f(c2.x + a, c2.y - b);
        glVertex2f(c3.x + a, c3.y - b);
        glVertex2f(c3.x - d, c3.y - e);
        glVertex2f(c3.x - b, c3.y - a);
        glVertex2f(c0.x - b, c0.y - a);
        glVertex2f(c0.x - e, c0.y + d);
        glEnd();
    }
    glColor4f(1.f, 1.f, 1.f, 0.f);
    glDisable(GL_BLEND);
}

} // namespace rendering
