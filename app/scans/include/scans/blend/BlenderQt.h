#pragma once

#include "render/blend/BlenderAbstract.h"
#include "render/blend/BlenderQtExtensionAbstract.h"
#include "render/blend/CommandQueue.h"
#include "render/blend/FrameReplacement.h"

#include <QPointer>
#include <QTransform>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QGraphicsScene;

namespace Utilities {
class ConfigCore;
}

namespace rendering {

class BakerThread;
class BlenderQt;
class CustomItemGroup;
class CustomPixmapItem;
namespace qt {
class GlowItem;
}

// Forwards the Qt controls to the blender it was made for.
class BlenderQtExtension : public BlenderQtExtensionAbstract {
public:
    explicit BlenderQtExtension(BlenderQt* blender)
        : m_blender(blender)
    {
    }
    void setScene(QGraphicsScene* scene) override;
    void setGlowValue(double value) override;
    void setGlowVisible(bool visible) override;
    void setViewTransform(float x, float y, float dx, float dy, float zoom) override;

private:
    BlenderQt* m_blender;
};

// Builds the live image without OpenGL: every kept frame becomes a pixmap
// item in one item group of the application's graphics scene, placed by its
// pose and moved by the pose corrections; a glow frames the newest item.
// Every frame also goes to the baker, which makes the final image.
//
// addCommand and removeLastFrames may be called from any thread; everything
// else runs on the thread that owns the scene:
//
//     auto blender = std::make_shared<BlenderQt>(false, false);
//     blender->extension()->setScene(&scene);
//     blender->addCommand(insert);           // scan thread
//     blender->processCommands();            // scene thread
//     auto image = blender->bake(maxBytes);
class BlenderQt : public BlenderAbstract {
public:
    using pose2 = Utilities::Types::Basic::pose2;

    // Painter type 3 with extendedPainter, 2 without; highlight sets are
    // applied only with highlightingOn.
    BlenderQt(bool extendedPainter, bool highlightingOn);
    ~BlenderQt() override;
    BlenderQt(const BlenderQt&) = delete;
    BlenderQt& operator=(const BlenderQt&) = delete;

    void addCommand(const Command& command) override;
    void removeLastFrames(int count) override;
    void processCommands() override;
    void reset() override;
    // The scene paints itself: there is nothing to hold still.
    void freeze() override { }
    void unfreeze() override { }
    bool isFrozen() const override { return true; }
    void draw(int pass, const QMatrix4x4& projection) override;
    void cleanupGl() override { }
    int frameCount() const override;
    std::optional<BoundingBox> boundingBox() const override;
    std::optional<PixelBoundingBox> pixelBoundingBox() const override;
    FrameOutline currentFrameOutline() const override;
    double liveSubsamplingFactor() const override { return m_liveSubsamplingFactor; }
    void setLiveSubsamplingFactor(double factor) override { m_liveSubsamplingFactor = float(factor); }
    void setNonPowerOfTwoTextures(bool) override { }
    void setResolution(int dpi) override;
    int textureFrameCount() const override;
    int memoryFrameCount() const override;
    int liveFrameBytes() const override;
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> bake(unsigned maxBytes) override;
    int bakerFrameBytes() const override;
    int bakerFrameCount() const override;
    int estimatedBakeBytes() const override;
    int painterType() const override { return m_painterType; }
    bool debugItemsEnabled() const override { return false; }
    std::shared_ptr<BlenderQtExtensionAbstract> extension() const override { return m_extension; }

    // The Qt controls (also reached through extension()).
    void setScene(QGraphicsScene* scene);
    void setGlowValue(double value);
    void setGlowVisible(bool visible);
    void setViewTransform(float x, float y, float dx, float dy, float zoom);

    // For inspection on the scene thread.
    const std::map<std::int32_t, CustomPixmapItem*>& items() const { return m_items; }
    CustomItemGroup* group() const { return m_group; }
    qt::GlowItem* glow() const { return m_glow; }
    const std::vector<bool>& frameFlags() const { return m_frameFlags; }
    const std::map<std::int32_t, pose2>& pendingPoses() const { return m_pendingPoses; }
    const QTransform& baseTransform() const { return m_baseTransform; }

private:
    void apply(const Command& command);
    void insertFrame(const Command& command);
    bool isNearDuplicate(const pose2& displacement);
    void addItem(std::int32_t index, const Utilities::Types::Basic::ImageWithTransform& frame,
        const QImage& image, bool replace, const pose2& relPose);
    void applyPoseUpdates(const Command::PoseUpdates& updates);
    void remove(std::int32_t argument);
    void deleteItem(std::map<std::int32_t, CustomPixmapItem*>::iterator entry);
    void highlight(const Command::HighlightIds& ids);
    void placeGlow();
    // Applies the queued commands; on the scene's thread with m_applyLock held.
    void applyQueued();
    // The scene the items live in, else the one set; null without either.
    QGraphicsScene* workScene() const;
    // Called off the scene's thread: the scene's thread applies the queue
    // while this one waits a bounded time.
    void processOnSceneThread(QGraphicsScene* scene);
    // Lets go of the group and the glow on the scene's thread.
    void releaseItems();
    std::optional<BoundingBox> groupBox() const;
    // The factor frames are shrunk by, 1 where the stored one cannot divide.
    float usableSubsampling() const;

    // Producers never wait for scene work, only for the queue's swap.
    CommandQueue m_commands;
    // Held while the items change or are read for a bake.
    mutable std::mutex m_applyLock;
    std::shared_ptr<BakerThread> m_baker;
    std::shared_ptr<BlenderQtExtension> m_extension;
    std::map<std::int32_t, CustomPixmapItem*> m_items;
    bool m_firstFrame = true;
    std::int32_t m_currentIndex = -1;
    CustomPixmapItem* m_currentItem = nullptr;
    CustomPixmapItem* m_firstItem = nullptr;
    CustomItemGroup* m_group = nullptr;
    QTransform m_baseTransform;
    float m_liveSubsamplingFactor = 1.0f;
    std::map<std::int32_t, pose2> m_pendingPoses;
    std::vector<bool> m_frameFlags;
    std::shared_ptr<Utilities::ConfigCore> m_config;
    // The scene set through the extension, and the one the items were put
    // in; both forget a scene that is destroyed. Guarded by m_sceneLock.
    QPointer<QGraphicsScene> m_scene;
    QPointer<QGraphicsScene> m_itemScene;
    mutable std::mutex m_sceneLock;
    // Outlived by the calls queued to the scene's thread: they check it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    FrameReplacement m_replacement;
    qt::GlowItem* m_glow = nullptr;
    bool m_highlightingOn;
    std::int32_t m_painterType;
};

} // namespace rendering
