/*
 * Caches drawn frames in a sparse map of square tiles, each with one texture and frame buffer per
 * layer, so that a page can be shown by drawing its tiles instead of its frames. addFrame()
 * creates the tiles an area reaches and notes the frame's id in them; markDirty() queues tiles for
 * redrawing and takeDirty() hands them out in portions. Redrawing happens between begin() and
 * end(), with clear() and then target() for each tile. composite() finally draws one layer of all
 * tiles into the current target. Page positions are in pixels, and m_texelsPerPixel converts them
 * to texels.
 */
#include "render/blend/PageTiles.h"

#include "render/blend/GlesBackend.h"

#include "foundation/logging/BaseLogger.h"
#include "render/gl/GlErrors.h"
#include "render/gl/Quad.h"

#include <QMatrix4x4>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.Tiles";
// Bound to the shader's attribute names in buildProgram() and passed to the quad in composite(),
// so both places must agree.
constexpr int kPositionAttribute = 0;
constexpr int kTexCoordAttribute = 1;
// Texels every tile's textures reach beyond the tile on each side.
constexpr int kBorderTexels = 1;

const char* const kFragmentSource = "#version 120\n"
                                    "uniform sampler2D sTexture;\n"
                                    "varying vec2 vTextureCoord;\n"
                                    "void main() {\n"
                                    "    gl_FragColor = texture2D(sTexture, vTextureCoord);\n"
                                    "}\n";

// Rounds down rather than towards zero, so -0.5 belongs to tile -1 and not to tile 0. The clamp
// keeps the conversion to 32 bits defined for far-off positions and leaves room for the index + 1
// used for a tile's far edge.
std::int32_t floorIndex(double value)
{
    const double index = std::floor(value);
    return std::int32_t(std::clamp(index, -1.0e9, 1.0e9));
}

} // namespace

// Finds the upright box around a rotated rectangle. The box starts as the placement's own corner
// and grows by the other three. With placement (10, 20), a quarter turn, width 4 and height 2, the
// corners land on (10, 24), (8, 20) and (8, 24), giving x from 8 to 10 and y from 20 to 24.
PageTiles::Footprint PageTiles::footprint(
    const Utilities::Types::Basic::pose2& placement, double width, double height)
{
    const double c = std::cos(placement.phi);
    const double s = std::sin(placement.phi);
    Footprint area{placement.x, placement.y, placement.x, placement.y};
    for (const auto& corner : {std::pair<double, double>{width, 0.0}, {0.0, height}, {width, height}}) {
        const double x = placement.x + c * corner.first - s * corner.second;
        const double y = placement.y + s * corner.first + c * corner.second;
        area.minX = std::min(area.minX, x);
        area.maxX = std::max(area.maxX, x);
        area.minY = std::min(area.minY, y);
        area.maxY = std::max(area.maxY, y);
    }
    return area;
}

PageTiles::PageTiles(double texelsPerPixel, int tileTexels)
    : m_texelsPerPixel(texelsPerPixel)
    , m_contentTexels(std::max(1, tileTexels - 2 * kBorderTexels))
    , m_textureTexels(m_contentTexels + 2 * kBorderTexels)
    , m_pixelsPerTile(m_contentTexels / texelsPerPixel)
{
}

// The tiles' GL objects are deleted by name, so the context that owns them must be current.
PageTiles::~PageTiles()
{
    for (auto& entry : m_tiles) {
        glDeleteFramebuffers(2, entry.second.framebuffers);
        glDeleteTextures(2, entry.second.textures);
    }
    cleanupGl();
}

// Gives the first and last tile, both inclusive. With tiles of 508 pixels and a border of 2
// pixels, an area from x = 1 to 507 yields columns -1 to 1, although it lies wholly inside column
// 0: its edge shows up in the borders of both neighbours, which would otherwise go stale.
void PageTiles::range(const Footprint& area, Key& first, Key& last) const
{
    // The textures' border reaches into the neighbours' areas.
    const double border = kBorderTexels / m_texelsPerPixel;
    first = {floorIndex((area.minX - border) / m_pixelsPerTile),
        floorIndex((area.minY - border) / m_pixelsPerTile)};
    last = {floorIndex((area.maxX + border) / m_pixelsPerTile),
        floorIndex((area.maxY + border) / m_pixelsPerTile)};
}

// Uses the same range as addFrame(), so both agree on which tiles an area reaches.
bool PageTiles::touches(const Key& key, const Footprint& area) const
{
    Key first;
    Key last;
    range(area, first, last);
    return key.first >= first.first && key.first <= last.first && key.second >= first.second
        && key.second <= last.second;
}

// Looks up without creating; null means that no tile exists there yet.
PageTiles::Tile* PageTiles::find(const Key& key)
{
    const auto found = m_tiles.find(key);
    return found == m_tiles.end() ? nullptr : &found->second;
}

// Creates the tile on first request, which needs a current GL context. The former texture and
// frame buffer bindings are put back, so that a caller in the middle of drawing keeps its target.
PageTiles::Tile& PageTiles::tileAt(const Key& key)
{
    const auto found = m_tiles.find(key);
    if (found != m_tiles.end())
        return found->second;
    Tile& tile = m_tiles[key];
    glGenTextures(2, tile.textures);
    glGenFramebuffers(2, tile.framebuffers);
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    GLint boundFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
    for (int layer = 0; layer < 2; ++layer) {
        glBindTexture(GL_TEXTURE_2D, tile.textures[layer]);
        // There are no mipmaps, and GL's default minifying filter would need them for the texture
        // to be complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The storage has to exist before the texture is attached, or the frame buffer would be
        // incomplete. Its contents are undefined until the clear below.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_textureTexels, m_textureTexels, 0, GL_RGBA,
            GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, tile.framebuffers[layer]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tile.textures[layer], 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // An incomplete frame buffer is logged and the tile is kept, so the message appears once
        // per layer and not at each request.
        if (status != GL_FRAMEBUFFER_COMPLETE)
            LoggerSingleton::instance().logError(kTag,
                "Tile (%d, %d) cannot be drawn into: frame buffer status 0x%x", key.first, key.second,
                status);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(boundFramebuffer));
    glBindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
    oal::checkGlError("making a page tile", __LINE__, __FILE__);
    return tile;
}

// Appends the id without looking for duplicates: adding a frame twice lists it twice. The tiles
// are not queued for redrawing here; that takes markDirty().
void PageTiles::addFrame(std::uint64_t id, const Footprint& area)
{
    Key first;
    Key last;
    range(area, first, last);
    for (std::int32_t row = first.second; row <= last.second; ++row) {
        for (std::int32_t column = first.first; column <= last.first; ++column)
            tileAt({column, row}).ids.push_back(id);
    }
}

void PageTiles::markDirty(const Footprint& area)
{
    // The flag mirrors membership in m_dirty, so overlapping areas queue a tile once. Change the
    // two together.
    forEachTile(area, [this](const Key& key, Tile& tile) {
        if (!tile.dirty) {
            tile.dirty = true;
            m_dirty.push_back(key);
        }
    });
}

// Hands out the tiles that have waited longest and replaces what was in keys. With five queued and
// a count of 3, the first three go out and two stay; a count beyond the queue's length empties it.
void PageTiles::takeDirty(std::size_t count, std::vector<Key>& keys)
{
    keys.clear();
    const std::size_t taken = std::min(count, m_dirty.size());
    keys.insert(keys.end(), m_dirty.begin(), m_dirty.begin() + std::ptrdiff_t(taken));
    m_dirty.erase(m_dirty.begin(), m_dirty.begin() + std::ptrdiff_t(taken));
    // Cleared on hand-out, so a tile that changes again while the caller works on it can be queued
    // anew.
    for (const Key& key : keys) {
        if (Tile* tile = find(key))
            tile->dirty = false;
    }
}

// Saves the state that drawing into tiles changes, for end() to restore. There is one set of saved
// values, so calls must be paired and not nested.
void PageTiles::begin()
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_savedFramebuffer);
    glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_savedClear);
    m_savedScissor = glIsEnabled(GL_SCISSOR_TEST);
    // A scissor box left from the screen would cut both clears and draws inside the tiles.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m_textureTexels, m_textureTexels);
    // clear() relies on this transparent colour.
    glClearColor(0.f, 0.f, 0.f, 0.f);
}

void PageTiles::end()
{
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_savedFramebuffer));
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    glClearColor(m_savedClear[0], m_savedClear[1], m_savedClear[2], m_savedClear[3]);
    if (m_savedScissor)
        glEnable(GL_SCISSOR_TEST);
    oal::checkGlError("drawing page tiles", __LINE__, __FILE__);
}

// Directs drawing into one layer and maps the tile's page area, border included, onto the whole
// texture. With tiles of 508 pixels and a border of 2, column 1 spans x from 506 to 1018: 512
// pixels on 256 texels. The smallest y goes to the texture's first row, which composite() counts
// on. The viewport must already be set by begin().
void PageTiles::target(const Key& key, const Tile& tile, Layer layer, QMatrix4x4& projection) const
{
    glBindFramebuffer(GL_FRAMEBUFFER, tile.framebuffers[layer]);
    const double border = kBorderTexels / m_texelsPerPixel;
    const double x0 = key.first * m_pixelsPerTile - border;
    const double y0 = key.second * m_pixelsPerTile - border;
    const double x1 = (key.first + 1) * m_pixelsPerTile + border;
    const double y1 = (key.second + 1) * m_pixelsPerTile + border;
    projection.setToIdentity();
    projection.ortho(float(x0), float(x1), float(y0), float(y1), -1.f, 1.f);
}

// Empties both layers and leaves the last one's frame buffer bound, so target() has to follow
// before anything is drawn.
void PageTiles::clear(Tile& tile)
{
    for (GLuint framebuffer : tile.framebuffers) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// Builds the program when first needed and remembers a failure, so that a broken driver or shader
// is logged once and not for every frame. cleanupGl() allows another try.
bool PageTiles::buildProgram()
{
    if (m_program)
        return true;
    if (m_programFailed)
        return false;
    oal::glsl_program* program = oal::glsl_create_program();
    oal::glsl_clear_error();
    const char* const vertexSource = glesTileVertexSource();
    oal::glsl_set_vertex_source(program, vertexSource, int(std::strlen(vertexSource)));
    oal::glsl_set_fragment_source(program, kFragmentSource, int(std::strlen(kFragmentSource)));
    // Attribute locations take effect at linking, so they must be bound before it.
    oal::glsl_bind_attribute(program, kPositionAttribute, "aPosition");
    oal::glsl_bind_attribute(program, kTexCoordAttribute, "aTextureCoord");
    oal::glsl_link(program);
    if (!program || !program->linked) {
        LoggerSingleton::instance().logError(
            kTag, "Cannot link the tile program: %s", oal::glsl_last_error());
        oal::glsl_destroy_program(program);
        m_programFailed = true;
        return false;
    }
    // A uniform is set on the program in use. Sampler 0 matches the texture unit that composite()
    // activates.
    oal::glsl_use(program);
    oal::glsl_set_uniform_int(program, "sTexture", 0);
    oal::glsl_unuse(program);
    // Stored after all steps have succeeded, so a non-null m_program is ready to draw.
    m_program = program;
    return true;
}

// Draws all tiles, including those still waiting for a redraw, which show their last contents.
// With writeAlpha false the target keeps its own alpha.
void PageTiles::composite(Layer layer, const QMatrix4x4& projection, bool writeAlpha)
{
    if (m_tiles.empty() || !buildProgram())
        return;
    oal::glsl_use(m_program);
    oal::glsl_set_uniform_matrix4(m_program, "aMatrix", projection.constData(), false);
    QP_GL_CHECK(glEnable(GL_BLEND));
    // Both layers are premultiplied.
    QP_GL_CHECK(glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    QP_GL_CHECK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, writeAlpha ? GL_TRUE : GL_FALSE));
    glActiveTexture(GL_TEXTURE0);
    // Leaves the border out of the quad: with 256 texels the coordinates run from 1/256 to
    // 255/256. Linear filtering at a tile's edge then blends with border texels that hold the
    // neighbour's content, so no seam shows.
    const float inner0 = float(kBorderTexels) / float(m_textureTexels);
    const float inner1 = float(kBorderTexels + m_contentTexels) / float(m_textureTexels);
    oal::Quad quad;
    quad.setTexCoord(0, 0, inner0, inner0);
    quad.setTexCoord(1, 0, inner1, inner0);
    quad.setTexCoord(2, 0, inner0, inner1);
    quad.setTexCoord(3, 0, inner1, inner1);
    for (const auto& entry : m_tiles) {
        const float x0 = float(entry.first.first * m_pixelsPerTile);
        const float y0 = float(entry.first.second * m_pixelsPerTile);
        const float x1 = float((entry.first.first + 1) * m_pixelsPerTile);
        const float y1 = float((entry.first.second + 1) * m_pixelsPerTile);
        // The corners follow the same order as the texture coordinates above; the two lists must
        // stay in step.
        quad.setVertex(0, x0, y0, 0.0f);
        quad.setVertex(1, x1, y0, 0.0f);
        quad.setVertex(2, x0, y1, 0.0f);
        quad.setVertex(3, x1, y1, 0.0f);
        glBindTexture(GL_TEXTURE_2D, entry.second.textures[layer]);
        quad.draw(kPositionAttribute, kTexCoordAttribute);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    oal::glsl_unuse(m_program);
    // Leaves blending off and all channels writable, whatever was set before the call.
    QP_GL_CHECK(glDisable(GL_BLEND));
    QP_GL_CHECK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
}

// Drops the program and leaves the tiles as they are.
void PageTiles::cleanupGl()
{
    if (m_program)
        oal::glsl_destroy_program(m_program);
    m_program = nullptr;
    m_programFailed = false;
}

} // namespace rendering
