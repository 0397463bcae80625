/*
 * Answers the whole blender interface with empty bodies and fixed values and holds no state, so
 * calls may come in any order and no setter changes what a getter returns.
 */
#pragma once

#include "render/blend/BlenderAbstract.h"

namespace rendering {

// A blender that keeps and draws nothing: for chains that need a blender but
// no live image (benchmarks of the stages before it, scripted tests, which
// override what they watch).
class BlenderNull : public BlenderAbstract {
public:
    // The inherited pushCommand forwards here, so a subclass overriding this one method sees
    // commands posted under either name.
    void addCommand(const Command&) override { }
    void removeLastFrames(int) override { }
    void processCommands() override { }
    void reset() override { }
    void freeze() override { }
    void unfreeze() override { }
    bool isFrozen() const override { return false; }
    void draw(int, const QMatrix4x4&) override { }
    void cleanupGl() override { }
    int frameCount() const override { return 0; }
    std::optional<BoundingBox> boundingBox() const override { return std::nullopt; }
    std::optional<PixelBoundingBox> pixelBoundingBox() const override { return std::nullopt; }
    FrameOutline currentFrameOutline() const override { return {}; }
    // 1 rather than 0, so a caller that multiplies or divides by the factor keeps its sizes.
    double liveSubsamplingFactor() const override { return 1.0; }
    void setLiveSubsamplingFactor(double) override { }
    void setNonPowerOfTwoTextures(bool) override { }
    void setResolution(int) override { }
    int textureFrameCount() const override { return 0; }
    int memoryFrameCount() const override { return 0; }
    int liveFrameBytes() const override { return 0; }
    // Null is the interface's answer for nothing to bake; callers must test for it.
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> bake(unsigned) override { return nullptr; }
    int bakerFrameBytes() const override { return 0; }
    int bakerFrameCount() const override { return 0; }
    int estimatedBakeBytes() const override { return 0; }
    // Reports the OpenGL blender's number, which agrees with the empty extension() below.
    int painterType() const override { return 1; }
    bool debugItemsEnabled() const override { return false; }
    std::shared_ptr<BlenderQtExtensionAbstract> extension() const override { return nullptr; }
};

} // namespace rendering
