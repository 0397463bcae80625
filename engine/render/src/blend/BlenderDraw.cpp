/*
 * Draws the placed frames and derives outlines, size estimates and the baked image from them. A
 * draw applies waiting commands unless frozen, then either paints each frame directly or brings
 * the cached tiles up to date and composites those. For the tiles, each item remembers where it
 * was last drawn, so moved or removed frames dirty just the areas they touch. m_tileCursor marks
 * how far the list has been taken into the tiles.
 */
#include "render/blend/Blender.h"

#include "foundation/exceptions/InvalidSettingException.h"
#include "foundation/logging/BaseLogger.h"
#include "imgproc/processing/Resizer.h"
#include "render/blend/BlendingUtils.h"

#include <boost/make_shared.hpp>

#include <QMatrix4x4>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace rendering {

using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::pose2;

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender";
constexpr double kInchesPerMetre = 100.0 / 2.54;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The value passes through float,
// which holds whole numbers exactly up to 16777216.
int roundToInt(double value)
{
    return int(std::lround(float(value)));
}

int saturatedInt(std::int64_t value)
{
    return int(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

} // namespace

// Pixel centres lie on whole coordinates, so the outer corner of the first pixel is at (-0.5,
// -0.5). With a scale and pixel size of 0.1, no offset and an unrotated pose at (5, 3), the result
// is (49.5, 29.5).
cv::Point2d Blender::topLeftPixel(const Item& item) const
{
    const affine2& t = item.transform;
    const affine2 placement = Utilities::Types::Basic::poseToTransform(item.absPose);
    const double fx = t.a00 * -0.5 + t.a01 * -0.5 + t.tx;
    const double fy = t.a10 * -0.5 + t.a11 * -0.5 + t.ty;
    const double x = placement.a00 * fx + placement.a01 * fy + placement.tx;
    const double y = placement.a10 * fx + placement.a11 * fy + placement.ty;
    return {x / m_pixelSizeX, y / m_pixelSizeY};
}

void Blender::draw(int pass, const QMatrix4x4& projection)
{
    if (!m_painter)
        return;
    if (!m_frozen)
        applyPending();
    // Frames that change while the tiles are not drawn would leave them
    // stale: they are made anew when the view is tiled again.
    const bool tiled = m_tiledView && tiledViews();
    if (tiled != m_drewTiled) {
        dropTiles();
        m_drewTiled = tiled;
    }

    if (!tiled) {
        drawFrames(pass, projection);
        return;
    }
    // While frozen, the frames up to the one fixed by freeze (the first is
    // always shown).
    std::size_t shown = m_items.size();
    if (m_frozen)
        shown = std::min(shown, std::size_t(std::max<std::int32_t>(m_freezeCount, 1)));
    // Must come before the composite: it creates m_tiles when there are none.
    updateTiles(shown);
    m_tiles->composite(pass == 0 ? PageTiles::Base : PageTiles::Blend, projection, pass == 0);
    if (m_debugItemsOn) {
        m_painter->beginPass(pass);
        for (const Item& item : m_items) {
            if (item.debugItem)
                m_painter->drawDebugItem(item.debugItem.get(), projection);
        }
        m_painter->endPass();
    }
    BlendingUtils::checkGlError(QStringLiteral("end Blender::draw()"));
}

void Blender::drawFrames(int pass, const QMatrix4x4& projection)
{
    m_painter->beginPass(pass);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.texture) {
            m_painter->drawTexture(item.texture, placementOf(item), projection, pass, item.debugItem.get());
        }
        // Tested after drawing, so the first frame shows even with a freeze count of 0. The signed
        // comparison matters there: an unsigned 0 - 1 would wrap and let every frame through.
        if (m_frozen && std::int64_t(i) >= std::int64_t(m_freezeCount) - 1)
            break;
    }
    if (m_debugItemsOn) {
        for (const Item& item : m_items) {
            if (item.debugItem)
                m_painter->drawDebugItem(item.debugItem.get(), projection);
        }
    }
    m_painter->endPass();
    BlendingUtils::checkGlError(QStringLiteral("end Blender::draw()"));
}

void Blender::setTiledView(bool tiled)
{
    m_tiledView = tiled;
}

pose2 Blender::placementOf(const Item& item) const
{
    const cv::Point2d corner = topLeftPixel(item);
    return pose2{corner.x, corner.y, item.absPose.phi};
}

PageTiles::Footprint Blender::footprintAt(const pose2& placement) const
{
    return PageTiles::footprint(placement, m_frameWidth, m_frameHeight);
}

// Dirties the area where the frame was drawn, which may differ from its present pose. The rebuild
// then leaves the frame out, because inTiles is cleared.
void Blender::takeOutOfTiles(Item& item)
{
    if (!item.inTiles)
        return;
    item.inTiles = false;
    if (m_tiles)
        m_tiles->markDirty(footprintAt(item.tilePlacement));
}

// Clearing the cursor and the flags makes the next updateTiles draw the textured frames again from
// the first.
void Blender::dropTiles()
{
    m_tiles.reset();
    m_tileCursor = 0;
    for (Item& item : m_items)
        item.inTiles = false;
}

void Blender::followMovedFrames()
{
    const double reach = std::hypot(double(m_frameWidth), double(m_frameHeight));
    const std::size_t end = std::min(m_tileCursor, m_items.size());
    for (std::size_t i = 0; i < end; ++i) {
        Item& item = m_items[i];
        if (!item.inTiles)
            continue;
        const pose2 now = placementOf(item);
        // An upper bound for how far any point of the frame moved: the shift of its corner plus
        // the turn times the diagonal. A 600 x 800 frame has a reach of 1000, so a shift of 1
        // pixel and a turn of 0.002 radians count as 3.
        const double moved = std::hypot(now.x - item.tilePlacement.x, now.y - item.tilePlacement.y)
            + std::abs(now.phi - item.tilePlacement.phi) * reach;
        if (!(moved > kTileMoveTolerance))
            continue;
        // The old area must lose the frame and the new one gain it. tilePlacement changes only
        // here for a frame already drawn, so small moves add up until they pass the tolerance.
        m_tiles->markDirty(footprintAt(item.tilePlacement));
        item.tilePlacement = now;
        const PageTiles::Footprint area = footprintAt(now);
        m_tiles->addFrame(item.id, area);
        m_tiles->markDirty(area);
    }
}

void Blender::updateTiles(std::size_t shown)
{
    // One tile texel for one texel of the frames' textures: the tiles hold
    // all the detail the frames bring.
    const double texelsPerPixel = 1.0 / std::max(1.0, double(m_liveSubsamplingFactor));
    if (m_tiles && m_tiles->texelsPerPixel() != texelsPerPixel)
        dropTiles();
    if (!m_tiles) {
        m_tiles = std::make_unique<PageTiles>(texelsPerPixel);
        m_tileCursor = 0;
    }
    if (m_posesChanged) {
        followMovedFrames();
        m_posesChanged = false;
    }

    bool begun = false;
    // Tile drawing is opened on first need, so a draw without changes skips both begin() and
    // end().
    auto begin = [&] {
        if (!begun)
            m_tiles->begin();
        begun = true;
    };
    // Rebuilds first: they draw the frames already in the tiles, and the new
    // frames go over them.
    m_tiles->takeDirty(m_tileRebuildsPerDraw, m_rebuildKeys);
    for (const PageTiles::Key& key : m_rebuildKeys) {
        if (PageTiles::Tile* tile = m_tiles->find(key)) {
            begin();
            rebuildTile(key, *tile);
        }
    }
    for (std::size_t i = m_tileCursor; i < shown; ++i) {
        Item& item = m_items[i];
        if (!item.texture || item.inTiles)
            continue;
        // Set before drawing, since drawIntoTile places the frame by tilePlacement.
        item.inTiles = true;
        item.tilePlacement = placementOf(item);
        const PageTiles::Footprint area = footprintAt(item.tilePlacement);
        m_tiles->addFrame(item.id, area);
        begin();
        m_tiles->forEachTile(area, [&](const PageTiles::Key& key, PageTiles::Tile& tile) {
            beginTilePass(PageTiles::Base);
            drawIntoTile(key, tile, PageTiles::Base, item);
            beginTilePass(PageTiles::Blend);
            drawIntoTile(key, tile, PageTiles::Blend, item);
        });
    }
    // During a freeze shown can be below the cursor; moving the cursor back would make the loop
    // visit frames already passed.
    m_tileCursor = std::max(m_tileCursor, shown);
    if (begun) {
        m_painter->endPass();
        m_tiles->end();
    }
}

void Blender::beginTilePass(PageTiles::Layer layer)
{
    m_painter->beginPass(layer == PageTiles::Base ? 0 : 1);
    if (layer == PageTiles::Blend) {
        // The soft-bordered pass goes over nothing: its alpha gathers what it
        // hides of the opaque pass below, so that the tile draws "over".
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Has to follow beginPass, whose state it replaces. Alpha adds up as coverage: two layers
        // of 0.5 give 0.5 + 0.5 * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void Blender::drawIntoTile(
    const PageTiles::Key& key, PageTiles::Tile& tile, PageTiles::Layer layer, const Item& item)
{
    QMatrix4x4 projection;
    m_tiles->target(key, tile, layer, projection);
    m_painter->drawTexture(
        item.texture, item.tilePlacement, projection, layer == PageTiles::Base ? 0 : 1, item.debugItem.get());
    ++tile.draws;
}

// Starts from a cleared tile and draws by rising id, so later frames cover earlier ones as they do
// on insertion. A frame may be listed twice after a move, hence the removal of duplicates.
void Blender::rebuildTile(const PageTiles::Key& key, PageTiles::Tile& tile)
{
    m_tiles->clear(tile);
    // In frame order, each frame once, and only the frames still in the tile.
    std::vector<std::uint64_t>& ids = tile.ids;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Compacts in place: the write position is never ahead of the read position. If 7 is gone, 3,
    // 7, 9 becomes 3, 9, and the lookups in the drawing loop below find every id that is left.
    std::size_t kept = 0;
    for (const std::uint64_t id : ids) {
        const auto found = findItem(id);
        if (found == m_items.end() || !found->inTiles || !found->texture
            || !m_tiles->touches(key, footprintAt(found->tilePlacement)))
            continue;
        ids[kept++] = id;
    }
    ids.resize(kept);
    for (const PageTiles::Layer layer : {PageTiles::Base, PageTiles::Blend}) {
        beginTilePass(layer);
        for (const std::uint64_t id : ids)
            drawIntoTile(key, tile, layer, *findItem(id));
    }
    ++tile.rebuilds;
}

BlenderAbstract::FrameOutline Blender::currentFrameOutline() const
{
    FrameOutline outline;
    // Poses waiting for frames that have not arrived also suppress the outline.
    if (m_items.empty() || !m_pendingPoses.empty())
        return outline;

    std::int64_t index = -1;
    // A freeze count of 3 selects index 2; a count of 0 gives -1 and so an empty outline.
    if (m_frozen && m_freezeCount <= std::int32_t(m_items.size())) {
        index = std::int64_t(m_freezeCount) - 1;
    } else {
        for (std::size_t i = m_items.size(); i-- > 0;) {
            if (m_items[i].texture) {
                index = std::int64_t(i);
                break;
            }
        }
    }
    if (index < 0)
        return outline;

    const Item& item = m_items[std::size_t(index)];
    const cv::Point2d p0 = topLeftPixel(item);
    const double c = std::cos(item.absPose.phi);
    const double s = std::sin(item.absPose.phi);
    const double wp = item.transform.a00 * m_frameWidth / m_pixelSizeX;
    const double hp = item.transform.a11 * m_frameHeight / m_pixelSizeY;
    auto corner = [&](double u, double v) {
        return cv::Point(roundToInt(p0.x + c * u - s * v), roundToInt(p0.y + s * u + c * v));
    };
    // Listed around the edge, so that joining neighbours draws the frame's border without
    // crossing.
    outline.corners = {corner(0, 0), corner(0, hp), corner(wp, hp), corner(wp, 0)};
    outline.minX = outline.maxX = outline.corners[0].x;
    outline.minY = outline.maxY = outline.corners[0].y;
    for (const cv::Point& point : outline.corners) {
        outline.minX = std::min(outline.minX, point.x);
        outline.maxX = std::max(outline.maxX, point.x);
        outline.minY = std::min(outline.minY, point.y);
        outline.maxY = std::max(outline.maxY, point.y);
    }
    return outline;
}

std::optional<BlenderAbstract::PixelBoundingBox> Blender::pixelBoundingBox() const
{
    const std::optional<BoundingBox> box = boundingBox();
    if (!box)
        return std::nullopt;
    auto toPixels = [](double value, double pixelSize) { return std::int32_t(value / pixelSize + 0.5); };
    return PixelBoundingBox{toPixels(box->minX, m_pixelSizeX), toPixels(box->minY, m_pixelSizeY),
        toPixels(box->maxX, m_pixelSizeX), toPixels(box->maxY, m_pixelSizeY)};
}

void Blender::setLiveSubsamplingFactor(double factor)
{
    if (factor <= 0.0)
        throw Utilities::Exceptions::InvalidSettingException("liveSubsamplingFactor factor out of bounds.");
    // Factors between 0 and 1 are ignored without an error, and so is NaN, which the negated
    // comparison catches. A changed factor also makes updateTiles drop its tiles, as their texel
    // density no longer fits.
    if (!(factor >= 1.0) || factor == m_liveSubsamplingFactor)
        return;
    m_liveSubsamplingFactor = factor;
    m_resizer->configure(m_frameWidth, m_frameHeight, factor);
    m_liveBuffer.release();
    if (m_frameWidth > 0 && m_frameHeight > 0)
        m_liveBuffer.create(m_resizer->outputHeight(), m_resizer->outputWidth(), CV_8UC4);
}

void Blender::setNonPowerOfTwoTextures(bool enabled)
{
    if (enabled && !BlendingUtils::isNpotSupported()) {
        LoggerSingleton::instance().logWarning(kTag, "NPOT textures are not supported.");
        enabled = false;
    }
    m_nonPowerOfTwo = enabled;
    // Frames inserted from now on get this painter; items already in the list keep the one they
    // were given.
    m_painter = boost::make_shared<OpenGL>(m_frameWidth, m_frameHeight, m_enableColors, m_nonPowerOfTwo);
}

void Blender::setResolution(int dpi)
{
    m_baker->setResolution(dpi);
}

int Blender::liveFrameBytes() const
{
    // Computed in 64 bits, and the factor counts once for each direction: 640 x 480 in colour is
    // 1228800 bytes, and a factor of 2 leaves 307200.
    const std::int64_t bytes = std::int64_t(m_frameHeight) * m_frameWidth * (m_enableColors ? 4 : 1);
    const double factor = m_liveSubsamplingFactor;
    return saturatedInt(std::int64_t(double(bytes) / factor / factor + 0.5));
}

int Blender::estimatedBakeBytes() const
{
    const std::optional<BoundingBox> box = boundingBox();
    if (!box)
        return 0;
    const double dpi = m_baker->resolution();
    const auto pixels = [dpi](double metres) { return std::int64_t(metres * kInchesPerMetre * dpi + 0.5); };
    // Four bytes per pixel, with the box in metres: 0.1 x 0.1 at 254 dpi is 1000 x 1000 pixels, so
    // 4000000 bytes. Larger results stop at the int maximum.
    return saturatedInt(4 * pixels(box->maxX - box->minX) * pixels(box->maxY - box->minY));
}

std::shared_ptr<core::ImageRawManaged<core::uchar4>> Blender::bake(unsigned maxBytes)
{
    BaseLogger& logger = LoggerSingleton::instance();
    logger.logInfo(kTag, "Baking image size: %d", int(maxBytes));
    // Applied before the poses and the box are read, so both reflect the same commands. During a
    // freeze the waiting commands stay out of the image.
    if (!m_frozen)
        applyPending();

    BakerBase::Poses poses;
    for (const Item& item : m_items)
        poses.emplace(static_cast<std::int32_t>(item.id), item.absPose);

    if (!m_baker->isReady()) {
        logger.logInfo(kTag, "Initializing baker before baking");
        m_baker->initialize(*this);
    }
    const std::optional<BoundingBox> box = boundingBox();
    // Returns null without any placed frame, and also when memory runs out; other exceptions reach
    // the caller.
    if (!box)
        return nullptr;
    try {
        return m_baker->bake(poses, maxBytes, *box);
    } catch (const std::bad_alloc&) {
        logger.logError(kTag, "Not enough memory to bake the image");
        return nullptr;
    }
}

} // namespace rendering
