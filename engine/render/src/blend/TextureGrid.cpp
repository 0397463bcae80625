/*
 * Packs many frames of one size into a single GL texture divided into equal cells. The constructor
 * works out rows and columns from the size limit and reserves the texture; allocate() and
 * release() then keep track of cells in m_occupancy, one entry per cell, row by row. The remaining
 * methods translate a cell into texel offsets and texture fractions, which TextureRef uses to
 * upload and draw.
 */
#include "render/blend/TextureGrid.h"

#include "foundation/logging/BaseLogger.h"
#include "foundation/util/NumericHelpers.h"
#include "render/blend/BlendingUtils.h"
#include "render/blend/GlesBackend.h"

#include <numeric>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.OpenGL";
const char* const kConstructorText
    = "rendering::TextureGrid::TextureGrid(const rendering::Options &, int, int, int)";

// Halves the count until it is odd: a limit of 2048 gives 3 cells of 640, but for cells of 480 the
// count goes 4, 2, 1. A cell larger than the limit gives 0, which the loop must exclude because 0
// is even and would halve for ever.
std::int64_t cellsAlong(int maxTextureSize, int cellSize)
{
    if (cellSize <= 0 || maxTextureSize <= 0)
        return 0;
    std::int64_t count = maxTextureSize / cellSize;
    while (count != 0 && count % 2 == 0)
        count /= 2;
    return count;
}

} // namespace

// Acts on the texture bound at the moment, so bind first. The unpack alignment is context state
// rather than part of the texture, and has to be set before each upload that depends on it.
void setFrameTextureParameters(const TextureFormat& format)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, format.unpackAlignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    BlendingUtils::checkGlError(QStringLiteral("After setting texture parameters"));
}

// Cells of 640 x 480 with a limit of 2048 make 1 row of 3 columns. Either number may be 0.
TextureGrid::Layout TextureGrid::layout(int cellWidth, int cellHeight, int maxTextureSize)
{
    Layout result;
    result.rows = cellsAlong(maxTextureSize, cellHeight);
    result.columns = cellsAlong(maxTextureSize, cellWidth);
    return result;
}

TextureGrid::TextureGrid(const Options& options, int cellWidth, int cellHeight, int maxTextureSize)
    : m_cellWidth(cellWidth)
    , m_cellHeight(cellHeight)
    , m_format(glesTextureFormat(options.enableColors, true, false))
{
    BlendingUtils::checkGlError("before", kConstructorText);
    const Layout cells = layout(cellWidth, cellHeight, maxTextureSize);
    m_rows = cells.rows;
    m_columns = cells.columns;
    LoggerSingleton::instance().logInfo(kTag, "Building a %d x %d grid.", int(m_rows), int(m_columns));
    m_occupancy.assign(std::size_t(m_rows * m_columns), 0);

    // The cells fit within the size limit, so these stay within it too.
    m_textureWidth = pb_utilities::nextPowerOfTwo(std::int32_t(m_cellWidth * m_columns));
    m_textureHeight = pb_utilities::nextPowerOfTwo(std::int32_t(m_cellHeight * m_rows));

    glGenTextures(1, &m_textureId);
    glBindTexture(GL_TEXTURE_2D, m_textureId);
    BlendingUtils::checkGlError(QStringLiteral("After binding a texture"));
    setFrameTextureParameters(m_format);
    // Reserves storage without pixels; a cell's contents are undefined until a frame is written
    // into it.
    glTexImage2D(GL_TEXTURE_2D, 0, m_format.internalFormat, m_textureWidth, m_textureHeight, 0,
        m_format.format, m_format.type, nullptr);
    BlendingUtils::checkGlError(QStringLiteral("After loading the texture"));
    m_loaded = m_textureId != 0;
    BlendingUtils::checkGlError("in", kConstructorText);
}

// Runs when the last holder of the grid lets go, and needs a current GL context.
TextureGrid::~TextureGrid()
{
    if (m_loaded)
        glDeleteTextures(1, &m_textureId);
}

// Entries are 0 or 1, so their sum is the number of cells in use.
std::int64_t TextureGrid::usedCells() const
{
    return std::accumulate(m_occupancy.begin(), m_occupancy.end(), std::int64_t(0));
}

// Takes the free cell with the lowest index, so released cells are reused before later ones. When
// none is free, row and column are both -1.
bool TextureGrid::allocate(int& row, int& column)
{
    row = -1;
    column = -1;
    for (std::size_t index = 0; index < m_occupancy.size(); ++index) {
        if (m_occupancy[index] == 0) {
            m_occupancy[index] = 1;
            cellOf(std::int64_t(index), row, column);
            return true;
        }
    }
    return false;
}

// Ignores cells outside the grid, including the -1 of a failed allocate(). The texels stay as they
// were.
void TextureGrid::release(int row, int column)
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return;
    m_occupancy[std::size_t(row * m_columns + column)] = 0;
}

void TextureGrid::bind() const
{
    glBindTexture(GL_TEXTURE_2D, m_textureId);
    BlendingUtils::checkGlError(QStringLiteral("After binding a texture"));
}

void TextureGrid::cellOrigin(int row, int column, int& x, int& y) const
{
    x = column * m_cellWidth;
    y = row * m_cellHeight;
}

// The share of the texture that one cell covers: 640 texels of 2048 give 0.3125.
void TextureGrid::textureScale(float& s, float& t) const
{
    s = float(m_cellWidth) / float(m_textureWidth);
    t = float(m_cellHeight) / float(m_textureHeight);
}

// Inverse of the index computed in release(): with 3 columns, index 4 is row 1, column 1. The
// guard avoids dividing by zero in a grid without columns.
void TextureGrid::cellOf(std::int64_t index, int& row, int& column) const
{
    if (m_columns == 0) {
        row = -1;
        column = -1;
        return;
    }
    row = int(index / m_columns);
    column = int(index % m_columns);
}

} // namespace rendering
