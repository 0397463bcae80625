#pragma once

#include "core/core/RenderResourceSystem.h"

#include <render/gl/SystemInfo.h>

#include <QList>

#include <cstdint>
#include <memory>

namespace Core {

// The settings the render-resource planning reads.
struct RenderResourceSettings {
    bool enableAlphaBlending = true;
    bool enableNonPowerOfTwoTextures = true;
    bool enableAutoScanLength = true;
    int nImagesToScanMaxObsolete = 2000;
    int nConsideredCopiesOfScanOnRam = 2;
    int maxTextureSize = 2048;

    // The current profile's "Visualizer" and "Core" sets; the defaults above
    // where a set is missing.
    static RenderResourceSettings fromConfiguration();
};

// Decides before each scan how much it may hold: frames in graphics and in
// main memory, the size of the final image's render buffer, and which
// OpenGL features the live image may use.
class ObsoleteConfigurator {
public:
    struct Input {
        // -1, or a byte count that replaces every graphics-memory figure.
        std::int32_t memoryOverride = -1;
        std::int32_t maxScanPixels = 0;
        std::int32_t frameHeight = 0;
        std::int32_t frameWidth = 0;
        // Left, top, right, bottom.
        QList<int> clipOffsets{0, 0, 0, 0};
        float subsamplingFactor = 1.0f;
        bool recording = false;
    };

    struct Output {
        bool alphaBlending = false;
        // One texture per frame instead of a texture grid.
        bool nonPowerOfTwoTextures = false;
        std::int32_t maxImagesRam = 0;
        // The memory check's frame limit.
        std::int32_t maxImages = 0;
        std::int32_t ramBytesPerImage = 0;
        // One subsampled frame in the live image.
        std::int32_t frameBytes = 0;
        std::int32_t maxRenderPixels = 0;
        // The memory check's byte limit; 0 lets it derive one from free memory.
        std::int64_t memoryLimit = 0;
        std::int64_t ramForImages = 0;
        std::int64_t textureMemoryForImages = 0;
    };

    // The machine as the current OpenGL context shows it, settings from the
    // current configuration profile.
    ObsoleteConfigurator();
    ObsoleteConfigurator(
        std::shared_ptr<RenderResourceSystem> system, const RenderResourceSettings& settings);

    // The graphics-memory figures are asked of the system only while
    // `memoryInfoValid` is false; once valid they are kept in `memoryInfo`
    // for the next scans.
    void configure(const Input& input, Output& output, oal::MemoryInfo& memoryInfo, bool& memoryInfoValid);

private:
    std::shared_ptr<RenderResourceSystem> m_system;
    RenderResourceSettings m_settings;
};

} // namespace Core
