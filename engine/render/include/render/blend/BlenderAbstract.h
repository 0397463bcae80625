#pragma once

#include "foundation/image/ImageRawManaged.h"
#include "render/blend/Command.h"

#include <opencv2/core/types.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QMatrix4x4;

namespace rendering {

class BlenderQtExtensionAbstract;

// The blender turns the registered frames into the live document image and,
// when the scan stops, into the final image. Producers on engine threads only
// post commands; everything else runs on the thread that owns the drawing
// context (or the Qt scene), where commands are applied in arrival order.
class BlenderAbstract {
public:
    // Rectangle covering all held frames, in metres.
    struct BoundingBox {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
    };
    // The same rectangle in live-image pixels.
    struct PixelBoundingBox {
        std::int32_t minX = 0;
        std::int32_t minY = 0;
        std::int32_t maxX = 0;
        std::int32_t maxY = 0;
    };
    // The four corners of the newest drawn frame in live-image pixels with
    // their integer bounds; no corners when there is nothing to outline.
    struct FrameOutline {
        std::vector<cv::Point> corners;
        std::int32_t minX = 0;
        std::int32_t maxX = 0;
        std::int32_t minY = 0;
        std::int32_t maxY = 0;
        bool isEmpty() const { return corners.empty(); }
    };

    virtual ~BlenderAbstract() = default;

    // Appends a copy of the command to the pending queue under the queue lock;
    // callable from any thread, never applies the command itself.
    virtual void addCommand(const Command& command) = 0;
    // The name the quality track posts its pose batches and highlight sets by.
    void pushCommand(const Command& command) { addCommand(command); }
    // Posts a removal of the last `count` frames.
    virtual void removeLastFrames(int count) = 0;
    // Applies all pending commands in arrival order unless frozen.
    virtual void processCommands() = 0;
    // Drops frames, pending state, textures, bounding box and baker contents.
    virtual void reset() = 0;
    // Fixes the frames that draw shows and holds commands back until unfreeze.
    virtual void freeze() = 0;
    virtual void unfreeze() = 0;
    virtual bool isFrozen() const = 0;
    // Pass 0 draws opaque, pass 1 with border alpha blending, into the
    // current drawing context.
    virtual void draw(int pass, const QMatrix4x4& projection) = 0;
    // Releases the drawing objects while the context is still current.
    virtual void cleanupGl() = 0;
    virtual int frameCount() const = 0;
    // Empty before the first frame.
    virtual std::optional<BoundingBox> boundingBox() const = 0;
    virtual std::optional<PixelBoundingBox> pixelBoundingBox() const = 0;
    virtual FrameOutline currentFrameOutline() const = 0;
    virtual double liveSubsamplingFactor() const = 0;
    virtual void setLiveSubsamplingFactor(double factor) = 0;
    virtual void setNonPowerOfTwoTextures(bool enabled) = 0;
    virtual void setResolution(int dpi) = 0;
    virtual int textureFrameCount() const = 0;
    virtual int memoryFrameCount() const = 0;
    virtual int liveFrameBytes() const = 0;
    // The final image, or empty when there is nothing to bake.
    virtual std::shared_ptr<core::ImageRawManaged<core::uchar4>> bake(unsigned maxBytes) = 0;
    virtual int bakerFrameBytes() const = 0;
    virtual int bakerFrameCount() const = 0;
    virtual int estimatedBakeBytes() const = 0;
    // 1 for the OpenGL blender, 2 or 3 for the Qt blender.
    virtual int painterType() const = 0;
    virtual bool debugItemsEnabled() const = 0;
    // The Qt blender's controls; empty for the OpenGL blender.
    virtual std::shared_ptr<BlenderQtExtensionAbstract> extension() const = 0;
};

} // namespace rendering
