#pragma once

#include "render/blend/TextureTypes.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace rendering {

// One power-of-two texture divided into equal cells, each holding one frame.
// Few textures for many frames, and it works where textures must be powers
// of two. Made and destroyed with its context current; cells are handed out
// first-fit in row-major order.
class TextureGrid {
public:
    using Pointer = boost::shared_ptr<TextureGrid>;

    struct Layout {
        std::int64_t rows = 0;
        std::int64_t columns = 0;
    };

    // How many cells fit along each side: the texture size limit divided by
    // the cell size, halved while even, so that a grid's texture stays within
    // the limit once rounded up to a power of two. 0 when a cell is larger
    // than the limit (or empty).
    static Layout layout(int cellWidth, int cellHeight, int maxTextureSize);

    TextureGrid(const Options& options, int cellWidth, int cellHeight, int maxTextureSize);
    ~TextureGrid();
    TextureGrid(const TextureGrid&) = delete;
    TextureGrid& operator=(const TextureGrid&) = delete;

    bool isFull() const { return usedCells() == cellCount(); }
    bool isEmpty() const { return usedCells() == 0; }
    std::int64_t usedCells() const;
    std::int64_t cellCount() const { return m_rows * m_columns; }
    // The first free cell, marked used; false with row and column -1 when full.
    bool allocate(int& row, int& column);
    void release(int row, int column);
    void bind() const;

    // Texel position of the cell's top-left corner.
    void cellOrigin(int row, int column, int& x, int& y) const;
    // Share of the texture one cell covers along each axis.
    void textureScale(float& s, float& t) const;
    void cellOf(std::int64_t index, int& row, int& column) const;

    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    int textureWidth() const { return m_textureWidth; }
    int textureHeight() const { return m_textureHeight; }
    GLuint textureId() const { return m_textureId; }
    bool isLoaded() const { return m_loaded; }
    std::int64_t rows() const { return m_rows; }
    std::int64_t columns() const { return m_columns; }
    const TextureFormat& format() const { return m_format; }

private:
    int m_cellWidth;
    int m_cellHeight;
    int m_textureWidth = 1;
    int m_textureHeight = 1;
    GLuint m_textureId = 0;
    bool m_loaded = false;
    std::int64_t m_rows = 0;
    std::int64_t m_columns = 0;
    std::vector<std::uint8_t> m_occupancy;
    TextureFormat m_format;
};

// Wrap clamped to the edge and linear filtering, set on every frame texture
// before pixels go up.
void setFrameTextureParameters(const TextureFormat& format);

} // namespace rendering
