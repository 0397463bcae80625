#pragma once

#include "foundation/pose/Pose.h"
#include "render/gl/GlHeaders.h"
#include "render/gl/GlslShader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class QMatrix4x4;

namespace rendering {

// The live page kept blended in square tiles, so that the view costs what
// the screen shows and a new frame what it covers, not what the page holds.
// The blender's two passes are kept apart per tile, each as a premultiplied
// picture: `base` holds the opaque pass (the last frame over a point, with
// coverage in alpha) and `blend` the soft-bordered pass over nothing (its
// alpha what it hides of the picture below). Drawing a tile "over" the target
// with either gives what the frames drawn in that pass would have given.
//
// Tile (column, row) covers live-image pixels [column, column + 1) x [row,
// row + 1) times pixelsPerTile(); its textures reach one texel further on
// every side, so that filtering at a tile's edge reads its neighbour's
// pixels, not a clamped edge.
//
// Everything runs on the thread whose context is current; the destructor too.
class PageTiles {
public:
    using Key = std::pair<std::int32_t, std::int32_t>; // column, row

    enum Layer { Base = 0, Blend = 1 };

    struct Tile {
        GLuint textures[2] = {0, 0};
        GLuint framebuffers[2] = {0, 0};
        // Frames that may cover the tile, by id; may hold ids that no longer
        // do, and repeats, until the tile is rebuilt.
        std::vector<std::uint64_t> ids;
        bool dirty = false;
        // Frame draws into the tile (each pass counts), for inspection.
        std::uint64_t draws = 0;
        std::uint64_t rebuilds = 0;
    };

    // A frame's quad in live-image pixels: width x height at placement (top-left
    // corner, turn).
    struct Footprint {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    static Footprint footprint(const Utilities::Types::Basic::pose2& placement, double width, double height);

    // texelsPerPixel: tile texels per live-image pixel.
    explicit PageTiles(double texelsPerPixel, int tileTexels = kDefaultTileTexels);
    ~PageTiles();
    PageTiles(const PageTiles&) = delete;
    PageTiles& operator=(const PageTiles&) = delete;

    static constexpr int kDefaultTileTexels = 256;

    double texelsPerPixel() const { return m_texelsPerPixel; }
    double pixelsPerTile() const { return m_pixelsPerTile; }

    // Notes the frame in every tile its footprint touches, making missing tiles.
    void addFrame(std::uint64_t id, const Footprint& area);
    // The tiles the footprint touches are drawn again from their frames by a
    // later rebuild; tiles that do not exist stay so.
    void markDirty(const Footprint& area);
    // Whether the tile's textures reach into the footprint.
    bool touches(const Key& key, const Footprint& area) const;
    // Calls draw(key, tile) for every existing tile the footprint touches.
    template <typename F> void forEachTile(const Footprint& area, F&& draw);

    // Tiles waiting for a rebuild, oldest mark first.
    std::size_t dirtyCount() const { return m_dirty.size(); }
    // Takes up to `count` dirty tiles, oldest first, into keys (cleared first).
    void takeDirty(std::size_t count, std::vector<Key>& keys);

    // Between begin() and end(): the render target, viewport, scissor and
    // clear colour of the caller are saved and put back by end().
    void begin();
    void end();
    // Makes the layer of the tile the target; projection maps live-image
    // pixels onto it.
    void target(const Key& key, const Tile& tile, Layer layer, QMatrix4x4& projection) const;
    // Clears both layers of the tile to nothing, ready to be drawn anew.
    void clear(Tile& tile);

    // Draws the layer of every tile over the current target.
    void composite(Layer layer, const QMatrix4x4& projection, bool writeAlpha);
    // Releases the composite program; the next composite builds it again.
    void cleanupGl();

    Tile* find(const Key& key);
    const std::map<Key, Tile>& tiles() const { return m_tiles; }

private:
    Tile& tileAt(const Key& key);
    void range(const Footprint& area, Key& first, Key& last) const;
    bool buildProgram();

    double m_texelsPerPixel;
    int m_contentTexels;
    int m_textureTexels;
    double m_pixelsPerTile;
    std::map<Key, Tile> m_tiles;
    std::vector<Key> m_dirty;
    oal::glsl_program* m_program = nullptr;
    bool m_programFailed = false;
    // Caller's state saved by begin().
    GLint m_savedFramebuffer = 0;
    GLint m_savedViewport[4] = {0, 0, 0, 0};
    GLfloat m_savedClear[4] = {0, 0, 0, 0};
    GLboolean m_savedScissor = GL_FALSE;
};

template <typename F> void PageTiles::forEachTile(const Footprint& area, F&& draw)
{
    Key first;
    Key last;
    range(area, first, last);
    for (std::int32_t row = first.second; row <= last.second; ++row) {
        for (std::int32_t column = first.first; column <= last.first; ++column) {
            if (Tile* tile = find({column, row}))
                draw(Key{column, row}, *tile);
        }
    }
}

} // namespace rendering
