#pragma once

#include "render/blend/BlenderAbstract.h"

#include <vector>

namespace qualitytrack_test {

// Keeps every command posted to it; does nothing else.
class RecordingBlender : public rendering::BlenderAbstract {
public:
    std::vector<rendering::Command> commands;

    void addCommand(const rendering::Command& command) override { commands.push_back(command); }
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
    double liveSubsamplingFactor() const override { return 1.0; }
    void setLiveSubsamplingFactor(double) override { }
    void setNonPowerOfTwoTextures(bool) override { }
    void setResolution(int) override { }
    int textureFrameCount() const override { return 0; }
    int memoryFrameCount() const override { return 0; }
    int liveFrameBytes() const override { return 0; }
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> bake(unsigned) override { return nullptr; }
    int bakerFrameBytes() const override { return 0; }
    int bakerFrameCount() const override { return 0; }
    int estimatedBakeBytes() const override { return 0; }
    int painterType() const override { return 1; }
    bool debugItemsEnabled() const override { return false; }
    std::shared_ptr<rendering::BlenderQtExtensionAbstract> extension() const override { return nullptr; }
};

} // namespace qualitytrack_test
