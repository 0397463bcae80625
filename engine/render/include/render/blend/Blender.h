#pragma once

#include "render/blend/BakerBase.h"
#include "render/blend/BlenderAbstract.h"
#include "render/blend/CommandQueue.h"
#include "render/blend/DebugItem.h"
#include "render/blend/FrameReplacement.h"
#include "render/blend/OpenGL.h"
#include "render/blend/PageTiles.h"
#include "render/blend/TextureRef.h"

#include <boost/shared_ptr.hpp>

#include <opencv2/core/mat.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace imgproc {
class MaskHandler;
class Resizer;
} // namespace imgproc

namespace rendering {

// The blender that pastes frames into OpenGL textures. Each inserted frame
// becomes an item with its pose relative to the previous frame, its absolute
// pose in the scan plane and, while it is visible, a texture at live
// resolution; a frame that barely moved takes over the texture of the frame
// before it. Every frame also goes to the baker at full resolution.
//
// Threads: addCommand and removeLastFrames may be called from any thread;
// the statistics (boundingBox, estimatedBakeBytes, frameCount,
// textureFrameCount, liveFrameBytes, bakerFrameBytes, bakerFrameCount) too.
// Everything else runs on the thread that owns the OpenGL context, with the
// context current. Locks, outermost first: the apply lock (command
// application and reset), the queue lock (the pending queue, held only to
// append or take commands), the render lock (bounding box and frame flags).
// The baker is used on the OpenGL thread only.
//
// The view is drawn from page tiles (PageTiles): each frame is blended once
// into the tiles it covers, and draw() shows the tiles, so that a frame costs
// what it covers and the view what the screen shows, however large the page.
// A frame that leaves the picture (replaced, removed) or that the pose graph
// moves by more than kTileMoveTolerance has its tiles drawn again from their
// frames, a few tiles per draw.
class Blender : public BlenderAbstract {
public:
    struct Item {
        std::uint64_t id = 0;
        TextureRef::Pointer texture;
        // The absolute pose came from the pose graph (or is held fixed):
        // such items are not re-chained.
        bool updated = false;
        Utilities::Types::Basic::pose2 relPose;
        Utilities::Types::Basic::pose2 absPose;
        // Pixel-to-frame transform of the full-resolution frame.
        Utilities::Types::Basic::affine2 transform;
        DebugItem::Pointer debugItem;
        OpenGL::Pointer painter;
        // The frame's pixels are in the page tiles, drawn at tilePlacement
        // (top-left corner in live-image pixels, turn).
        bool inTiles = false;
        Utilities::Types::Basic::pose2 tilePlacement;

        // absPose = relPose expressed in the parent of `previous`.
        void chainTo(const Utilities::Types::Basic::pose2& previous);
        // Frees the texture (context current); true when there was one.
        bool unloadTexture();
        // Hands the texture over: the item no longer holds it.
        TextureRef::Pointer releaseTexture();
    };

    Blender(std::shared_ptr<BakerBase> baker, int frameWidth, int frameHeight, bool enableColors,
        int maxConsecutiveReplace, double pixelSizeX, double pixelSizeY, double minimumTranslation,
        double minimumRotation, bool debugItemsOn, bool highlightingOn);
    // Frees every texture: the context must be current.
    ~Blender() override;
    Blender(const Blender&) = delete;
    Blender& operator=(const Blender&) = delete;

    void addCommand(const Command& command) override;
    void removeLastFrames(int count) override;
    void processCommands() override;
    void reset() override;
    void freeze() override;
    void unfreeze() override;
    bool isFrozen() const override { return m_frozen; }
    void draw(int pass, const QMatrix4x4& projection) override;
    void cleanupGl() override;
    int frameCount() const override { return m_itemCount.load(); }
    std::optional<BoundingBox> boundingBox() const override;
    std::optional<PixelBoundingBox> pixelBoundingBox() const override;
    FrameOutline currentFrameOutline() const override;
    double liveSubsamplingFactor() const override { return m_liveSubsamplingFactor; }
    // Throws InvalidSettingException (6002) for a factor of 0 or less;
    // factors below 1 are ignored. Not while commands are being applied.
    void setLiveSubsamplingFactor(double factor) override;
    void setNonPowerOfTwoTextures(bool enabled) override;
    void setResolution(int dpi) override;
    int textureFrameCount() const override { return m_texturedCount.load(); }
    int memoryFrameCount() const override { return 0; }
    int liveFrameBytes() const override;
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> bake(unsigned maxBytes) override;
    int bakerFrameBytes() const override { return m_baker->frameBytes(); }
    int bakerFrameCount() const override { return m_baker->frameCount(); }
    int estimatedBakeBytes() const override;
    int painterType() const override { return 1; }
    bool debugItemsEnabled() const override { return m_debugItemsOn; }
    std::shared_ptr<BlenderQtExtensionAbstract> extension() const override { return {}; }

    // Live-image pixels a frame may move by before its tiles are drawn again.
    static constexpr double kTileMoveTolerance = 0.5;
    // Tiles drawn again from their frames in one draw, at most.
    static constexpr std::size_t kTileRebuildsPerDraw = 4;

    // Off, every draw paints every frame again (the picture the tiles must
    // give; for comparisons). On by default. The change takes effect at the
    // next draw.
    void setTiledView(bool tiled);
    bool tiledView() const { return m_tiledView; }
    // Off, every blender of the process draws every frame again, whatever
    // its own setting (on unless changed): lets a benchmark of the whole
    // program compare both ways in one run.
    static void setTiledViews(bool tiled);
    static bool tiledViews();
    void setTileRebuildsPerDraw(std::size_t tiles) { m_tileRebuildsPerDraw = tiles; }
    // The tiles, once a tiled draw made them; null before and after reset.
    const PageTiles* pageTiles() const { return m_tiles.get(); }

    // Inspection, on the OpenGL thread.
    const std::vector<Item>& items() const { return m_items; }
    const std::vector<std::int32_t>& frameFlags() const { return m_frameFlags; }
    const std::map<std::int32_t, Utilities::Types::Basic::pose2>& pendingPoses() const
    {
        return m_pendingPoses;
    }
    const std::map<std::int32_t, Utilities::Types::Basic::pose2>& expiredIds() const { return m_expiredIds; }
    const FrameReplacement& replacement() const { return m_replacement; }
    const OpenGL::Pointer& painter() const { return m_painter; }
    bool nonPowerOfTwo() const { return m_nonPowerOfTwo; }
    int freezeCount() const { return m_freezeCount; }
    // Size of the live buffer frames are shrunk into (0 x 0 before the first
    // factor above 1).
    cv::Size liveBufferSize() const { return m_liveBuffer.size(); }

private:
    // Under the apply lock: applies the pending commands in arrival order.
    void applyPending();
    void apply(const Command& command);
    void insertImage(const Command& command);
    void updatePose(std::uint64_t id, const Utilities::Types::Basic::pose2& pose);
    void updatePoses(const Command::PoseUpdates& updates);
    void removeById(std::int32_t id);
    void rollBack(std::int32_t argument);
    void highlight(const Command::HighlightIds* ids);
    void debugInfo(const Command& command);

    // The frame as the painter takes it: shrunk and in the painter's layout.
    // Null when the frame cannot be pasted.
    const Utilities::Types::Basic::ImageWithTransform* liveImage(
        const Utilities::Types::Basic::ImageWithTransform& frame);
    // A view of buffer as a frame with transform; the view is kept while
    // the buffer keeps its pixels.
    const Utilities::Types::Basic::ImageWithTransform& viewOf(cv::Mat& buffer,
        Utilities::Types::Basic::ImageWithTransform& view, const Utilities::Types::Basic::affine2& transform);
    void applyMask(const Utilities::Types::Basic::ImageWithTransform& frame);
    void rechainFrom(std::size_t index);
    std::vector<Item>::iterator findItem(std::uint64_t id);
    std::vector<Item>::const_iterator findItem(std::uint64_t id) const;
    void recomputeBoundingBox();
    void extendBoundingBox(std::optional<BoundingBox>& box, const Item& item) const;
    // The item's top-left corner in live-image pixels: the outer corner of
    // its pixel (0, 0), whose centre its transform maps pixel index (0, 0) to.
    cv::Point2d topLeftPixel(const Item& item) const;
    void eraseItem(std::vector<Item>::iterator item);
    void publishCounts();

    // The page tiles (BlenderDraw.cpp).
    Utilities::Types::Basic::pose2 placementOf(const Item& item) const;
    PageTiles::Footprint footprintAt(const Utilities::Types::Basic::pose2& placement) const;
    // The item's pixels leave the tiles: its tiles are drawn again later.
    void takeOutOfTiles(Item& item);
    void dropTiles();
    // Brings the tiles up to the frames draw() shows (the first `shown`).
    void updateTiles(std::size_t shown);
    void followMovedFrames();
    void rebuildTile(const PageTiles::Key& key, PageTiles::Tile& tile);
    void beginTilePass(PageTiles::Layer layer);
    void drawIntoTile(
        const PageTiles::Key& key, PageTiles::Tile& tile, PageTiles::Layer layer, const Item& item);
    void drawFrames(int pass, const QMatrix4x4& projection);

    std::shared_ptr<BakerBase> m_baker;
    CommandQueue m_commands;
    std::vector<Item> m_items;
    std::map<std::int32_t, Utilities::Types::Basic::pose2> m_pendingPoses;
    std::map<std::int32_t, Utilities::Types::Basic::pose2> m_expiredIds;
    std::int32_t m_freezeCount = -1;
    std::atomic<bool> m_frozen{false};
    std::mutex m_applyLock;
    mutable std::mutex m_renderLock;
    OpenGL::Pointer m_painter;
    double m_pixelSizeX;
    double m_pixelSizeY;
    std::int32_t m_frameWidth;
    std::int32_t m_frameHeight;
    // Read by the statistics from other threads.
    std::atomic<double> m_liveSubsamplingFactor{-1.0};
    boost::shared_ptr<imgproc::Resizer> m_resizer;
    std::unique_ptr<imgproc::MaskHandler> m_maskHandler;
    cv::Mat m_liveBuffer;
    // Full-resolution four-channel copy of a three-channel frame.
    cv::Mat m_colourBuffer;
    // Luminance of the live image when frames are pasted in grey.
    cv::Mat m_greyBuffer;
    Utilities::Types::Basic::ImageWithTransform m_liveView;
    Utilities::Types::Basic::ImageWithTransform m_colourView;
    Utilities::Types::Basic::ImageWithTransform m_greyView;
    bool m_enableColors;
    bool m_nonPowerOfTwo = true;
    bool m_debugItemsOn;
    bool m_highlightingOn;
    std::optional<BoundingBox> m_boundingBox;
    std::vector<std::int32_t> m_frameFlags;
    // Parallel to m_frameFlags: 1 while the insertion's item and baker frame
    // are held (a replaced frame keeps both without a texture).
    std::vector<std::uint8_t> m_insertionHeld;
    std::atomic<int> m_texturedCount{0};
    std::atomic<int> m_itemCount{0};
    FrameReplacement m_replacement;

    bool m_tiledView = true;
    // How the last draw drew: a change drops the tiles.
    bool m_drewTiled = true;
    std::unique_ptr<PageTiles> m_tiles;
    // Items from this index on have not been put into the tiles yet.
    std::size_t m_tileCursor = 0;
    // Poses changed since the tiles last followed them.
    bool m_posesChanged = false;
    std::size_t m_tileRebuildsPerDraw = kTileRebuildsPerDraw;
    std::vector<PageTiles::Key> m_rebuildKeys;
};

} // namespace rendering
