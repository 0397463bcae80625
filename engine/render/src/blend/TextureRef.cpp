/*
 * Represents one frame on the GPU, held either in a texture of its own or in a cell of a shared
 * TextureGrid. Whether m_grid is set decides how uploading, drawing and unloading find the texels,
 * and m_loaded gates all three. Both constructors upload the first pixels, update() overwrites
 * them in place, draw() works out the geometry and passes it on, and unload() gives the texture or
 * cell back.
 */
#include "render/blend/TextureRef.h"

#include "foundation/logging/BaseLogger.h"
#include "render/blend/BlendingUtils.h"
#include "render/blend/GlesBackend.h"

#include <QMatrix4x4>

#include <algorithm>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.OpenGL";

// Called on entry, so that an error left by earlier GL calls is reported apart from those that
// checkIn() finds at the end.
void checkBefore(const char* signature)
{
    BlendingUtils::checkGlError("before", signature);
}

void checkIn(const char* signature)
{
    BlendingUtils::checkGlError("in", signature);
}

float clamped(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

TextureRef::TextureRef(
    const std::uint8_t* pixels, const Dimensions& dimensions, Options options, bool aligned)
    : m_dimensions(dimensions)
    , m_options(options)
    , m_format(glesTextureFormat(options.enableColors, true, aligned))
{
    const char* signature
        = "rendering::TextureRef::TextureRef(const uint8_t *, const rendering::Dimensions &, "
          "rendering::Options, bool)";
    checkBefore(signature);
    glGenTextures(1, &m_textureId);
    glBindTexture(GL_TEXTURE_2D, m_textureId);
    BlendingUtils::checkGlError(QStringLiteral("After binding a texture"));
    setFrameTextureParameters(m_format);
    // Reads the pixels during the call, with the row length set at the time; OpenGL::copyImage()
    // sets it for padded rows.
    glTexImage2D(GL_TEXTURE_2D, 0, m_format.internalFormat, m_dimensions.imageWidth, m_dimensions.imageHeight,
        0, m_format.format, m_format.type, pixels);
    BlendingUtils::checkGlError(QStringLiteral("After loading the texture"));
    m_loaded = m_textureId != 0;
    checkIn(signature);
}

// Takes over a cell that the caller has already allocated; unload() releases it. The grid's
// texture already exists, so the frame is written through update().
TextureRef::TextureRef(const std::uint8_t* pixels, const Dimensions& dimensions,
    boost::shared_ptr<TextureGrid> grid, int row, int column, Options options, bool aligned)
    : m_grid(std::move(grid))
    , m_row(row)
    , m_column(column)
    , m_dimensions(dimensions)
    , m_options(options)
    , m_format(glesTextureFormat(options.enableColors, true, aligned))
{
    const char* signature
        = "rendering::TextureRef::TextureRef(const uint8_t *, const rendering::Dimensions &, "
          "boost::shared_ptr<TextureGrid>, int, int, rendering::Options, bool)";
    checkBefore(signature);
    // Tests the member because the parameter has been moved from.
    if (!m_grid) {
        LoggerSingleton::instance().logError(kTag, "A grid cell reference needs a grid");
        return;
    }
    m_grid->textureScale(m_extentS, m_extentT);
    // Must be set before update(), which returns at once when nothing is loaded.
    m_loaded = true;
    update(pixels);
    checkIn(signature);
}

// Replaces the texels and keeps the storage, so in a grid just this frame's cell changes. The
// pointer must supply the full image width and height, as its length cannot be checked here.
void TextureRef::update(const std::uint8_t* pixels)
{
    const char* signature = "void rendering::TextureRef::update(const uint8_t *)";
    if (!m_loaded)
        return;
    checkBefore(signature);
    int x = 0;
    int y = 0;
    if (m_grid) {
        m_grid->bind();
        m_grid->cellOrigin(m_row, m_column, x, y);
    } else {
        glBindTexture(GL_TEXTURE_2D, m_textureId);
        BlendingUtils::checkGlError(QStringLiteral("After binding a texture"));
    }
    setFrameTextureParameters(m_format);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, m_dimensions.imageWidth, m_dimensions.imageHeight,
        m_format.format, m_format.type, pixels);
    BlendingUtils::checkGlError(QStringLiteral("After uploading a sub-image"));
    checkIn(signature);
}

// Works out where to draw, in display pixels, and which part of the texture to show. Example: a
// 640 x 480 frame in column 1 of a texture 2048 wide starts at s0 = 640/2048 = 0.3125.
void TextureRef::drawGeometry(const TileRect& subRect, TileRect& quad, TexRect& texCoords) const
{
    float s0 = 0.0f;
    float t0 = 0.0f;
    if (m_grid) {
        s0 = float(m_grid->cellWidth() * m_column) / float(m_grid->textureWidth());
        t0 = float(m_grid->cellHeight() * m_row) / float(m_grid->textureHeight());
    }
    const Dimensions& d = m_dimensions;
    // kWholeFrame is a marker compared by value; its coordinates are not used as geometry.
    const bool wholeFrame = subRect.x0 == kWholeFrame.x0 && subRect.y0 == kWholeFrame.y0
        && subRect.x1 == kWholeFrame.x1 && subRect.y1 == kWholeFrame.y1;
    if (wholeFrame && m_grid) {
        // One display pixel inside the cell on every side, so that linear
        // filtering never reaches into the neighbouring cells.
        const float ds = float(d.imageWidth) / float(d.displayWidth) / float(m_grid->textureWidth());
        const float dt = float(d.imageHeight) / float(d.displayHeight) / float(m_grid->textureHeight());
        quad = {1, 1, d.displayWidth - 1, d.displayHeight - 1};
        texCoords = {s0 + ds, t0 + dt, s0 + m_extentS - ds, t0 + m_extentT - dt};
    } else if (wholeFrame) {
        // A texture of its own has no neighbours, and its edges are clamped, so no inset is
        // needed.
        quad = {0, 0, d.displayWidth, d.displayHeight};
        texCoords = {s0, t0, s0 + m_extentS, t0 + m_extentT};
    } else {
        quad = subRect;
        const float w = float(d.displayWidth);
        const float h = float(d.displayHeight);
        // Interpolates along the frame's extent: x0 = 320 of 640 with s0 and extent both 0.3125
        // gives 0.46875.
        texCoords = {clamped(s0 + m_extentS * float(subRect.x0) / w),
            clamped(t0 + m_extentT * float(subRect.y0) / h), clamped(s0 + m_extentS * float(subRect.x1) / w),
            clamped(t0 + m_extentT * float(subRect.y1) / h)};
    }
}

// Draws nothing once unloaded. The binding made here replaces whatever texture was bound on the
// active unit.
void TextureRef::draw(const Utilities::Types::Basic::pose2& position, const QMatrix4x4& projection,
    oal::glsl_program* program, int pass, const DebugItem* debugItem, const TileRect& subRect) const
{
    if (!m_loaded)
        return;
    if (m_grid) {
        m_grid->bind();
    } else {
        glBindTexture(GL_TEXTURE_2D, m_textureId);
        BlendingUtils::checkGlError(QStringLiteral("After binding a texture"));
    }
    TileRect quad;
    TexRect texCoords;
    drawGeometry(subRect, quad, texCoords);
    glesDrawTile(position, quad, texCoords, projection, program, pass, debugItem);
}

// May be called again without effect, because the flag is cleared first; a second release could
// free a cell that has since gone to another frame.
void TextureRef::unload()
{
    const char* signature = "void rendering::TextureRef::unload()";
    if (!m_loaded)
        return;
    checkBefore(signature);
    m_loaded = false;
    if (m_grid) {
        // The cell must be released before the share of the grid is dropped. If this was the last
        // share, the whole grid texture goes with it.
        m_grid->release(m_row, m_column);
        m_grid.reset();
    } else {
        glDeleteTextures(1, &m_textureId);
        m_textureId = 0;
    }
    checkIn(signature);
}

SharedImage TextureRef::getImage() const
{
    return glesReadImage(*this);
}

} // namespace rendering
