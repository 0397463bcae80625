#pragma once

#include <boost/optional.hpp>

#include <cstdint>

namespace rendering {

// The glow around the newest frame of the live view: nested outlines whose
// colour tells how fast the device moves (green, yellow, red). The level
// follows the device's speed value with hysteresis; after reset() speed
// values are ignored for a few updates so that a new scan starts green.
// Drawn with fixed-function OpenGL into the current context.
class GlowItem {
public:
    GlowItem() = default;

    // Ignores speed values for the next ten updates and sets the level.
    void reset(int level);
    // advance(speed), then draw(matrix, corners).
    void update(const float matrix[16], const float corners[8], boost::optional<double> speed);

    // One level step for a speed value (none: the level stays); counts the
    // hold down.
    void advance(boost::optional<double> speed);
    // matrix: the 4 x 4 projection in column order; corners: the frame's
    // corners (x, y) top-left, bottom-left, bottom-right, top-right in the
    // matrix's input coordinates.
    void draw(const float matrix[16], const float corners[8]) const;

    int level() const { return m_level; }
    int hold() const { return m_hold; }

    struct LevelStyle {
        float r, g, b;
        int rings;
        // Each ring's alpha is the previous one's times this.
        float opacityFactor;
    };
    // The style of a level; levels outside 0 to 2 are drawn as the nearest one.
    static const LevelStyle& style(int level);

private:
    std::int32_t m_level = 0;
    std::int32_t m_hold = 0;
};

} // namespace rendering
