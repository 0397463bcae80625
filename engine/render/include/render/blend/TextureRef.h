#pragma once

#include "foundation/pose/Pose.h"
#include "render/blend/TextureGrid.h"
#include "render/blend/TextureTypes.h"
#include "render/gl/GlslShader.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

class QMatrix4x4;

namespace core {
class ImageBase;
}

namespace rendering {

struct DebugItem;

using SharedImage = std::shared_ptr<core::ImageBase>;

// The pixels of one pasted frame on the GPU: a texture of its own, of exactly
// the frame's size, or one cell of a texture grid. The pixels given are
// image width x image height texels of the format the options choose, rows
// tightly packed unless the caller set an unpack row length. The owner calls
// unload() with the context current; destruction frees nothing.
class TextureRef {
public:
    using Pointer = boost::shared_ptr<TextureRef>;

    // A texture of its own. aligned asks for 8-byte rows.
    TextureRef(const std::uint8_t* pixels, const Dimensions& dimensions, Options options, bool aligned);
    // Cell (row, column) of the grid, already allocated by the caller.
    TextureRef(const std::uint8_t* pixels, const Dimensions& dimensions, boost::shared_ptr<TextureGrid> grid,
        int row, int column, Options options, bool aligned);

    // Replaces the pixels; nothing once unloaded.
    void update(const std::uint8_t* pixels);
    // Draws subRect of the frame (kWholeFrame: all of it) at position, the
    // frame's top-left corner in live-image pixels and its rotation.
    void draw(const Utilities::Types::Basic::pose2& position, const QMatrix4x4& projection,
        oal::glsl_program* program, int pass, const DebugItem* debugItem, const TileRect& subRect) const;
    // Frees the texture or the cell.
    void unload();
    // Reading back is not supported: an empty image.
    SharedImage getImage() const;

    bool isLoaded() const { return m_loaded; }
    bool isCell() const { return static_cast<bool>(m_grid); }
    GLuint textureId() const { return m_textureId; }
    const boost::shared_ptr<TextureGrid>& grid() const { return m_grid; }
    int row() const { return m_row; }
    int column() const { return m_column; }
    const Dimensions& dimensions() const { return m_dimensions; }
    const Options& options() const { return m_options; }
    float extentS() const { return m_extentS; }
    float extentT() const { return m_extentT; }

    // The quad and texture coordinates draw() uses for a sub-rectangle.
    void drawGeometry(const TileRect& subRect, TileRect& quad, TexRect& texCoords) const;

private:
    GLuint m_textureId = 0;
    bool m_loaded = false;
    boost::shared_ptr<TextureGrid> m_grid;
    int m_row = -1;
    int m_column = -1;
    Dimensions m_dimensions;
    Options m_options;
    float m_extentS = 1.0f;
    float m_extentT = 1.0f;
    TextureFormat m_format;
};

} // namespace rendering
