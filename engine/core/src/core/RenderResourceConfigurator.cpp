/*
 * Works out how many images a scan may hold in main memory and in textures, and how large the
 * final render buffer may be. configure() gathers memory figures, derives the bytes one image
 * costs, shrinks the render buffer until it fits, and divides what is left by the cost per image.
 * The configured maximum caps both counts, and also replaces them when automatic length is off or
 * the frame size is unknown. The caller owns the cached memory figures and passes them in again
 * for the next scan.
 */
#include <core/core/RenderResourceConfigurator.h>

#include <config/ConfigCore.h>
#include <config/ConfigManager.h>
#include <config/ConfigVis.h>
#include <config/GenericSingleton.h>
#include <foundation/logging/BaseLogger.h>
#include <render/blend/BlendingUtils.h>

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Core {

namespace {

constexpr const char* kLogTag = "./desk/core/Core.Configurator";

// A 32-bit process cannot address more than about 1.5 GiB of frames; a
// 64-bit one is bounded by what the machine has.
constexpr std::int64_t kMaxTextureMemory
    = sizeof(void*) < 8 ? 0x60000000 : std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMaxMemoryLimit = kMaxTextureMemory;
constexpr float kUsableShare = 0.7f;
constexpr float kRenderBufferShare = 0.35f;
constexpr std::int32_t kMinRenderPixels = 1048576;
constexpr int kMinImages = 50;
constexpr std::int32_t kFallbackImageBytes = 67108864;
constexpr int kBytesPerTexel = 4;

// Fractions are computed in single precision and truncated toward zero;
// values beyond the target's range saturate instead of overflowing.
template <typename T> T truncated(double value)
{
    // Comparisons with NaN are false, so without this test it would reach the cast below, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    // Equality must saturate too: the largest 64-bit integer rounds up to 2^63 as a double, which
    // no longer fits the type.
    if (value >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (value <= double(std::numeric_limits<T>::lowest()))
        return std::numeric_limits<T>::lowest();
    return T(value);
}

std::int32_t subsampled(std::int32_t size, float factor)
{
    // Rounds half up: 1001 at factor 2 gives 500.5 + 0.5, so 501. Factors of 1 or less leave the
    // size unchanged.
    return factor > 1.0f ? truncated<std::int32_t>(float(size) / factor + 0.5f) : size;
}

std::int32_t clipOffset(const QList<int>& offsets, int index)
{
    // A short or empty list counts as no clipping on the sides it leaves out.
    return index < offsets.size() ? offsets.at(index) : 0;
}

// Main memory: without the adapter's figure, the kernel's.
std::int64_t mainMemoryOf(const oal::MemoryInfo& figures, bool overridden, RenderResourceSystem& system)
{
    // An override is taken as it is, even when negative. Otherwise the system is asked, and its
    // answer may still be negative, which configure() treats as unknown.
    return overridden || figures.mainMemory >= 0 ? figures.mainMemory : system.mainMemory();
}

oal::MemoryInfo allFigures(std::int64_t value)
{
    return {value, value, value, value, value};
}

} // namespace

RenderResourceSettings RenderResourceSettings::fromConfiguration()
{
    // If a configuration object is missing, the settings it would supply keep their defaults.
    RenderResourceSettings settings;
    Utilities::ConfigManager* manager = GenericSingleton<Utilities::ConfigManager>::instance();
    if (const std::shared_ptr<Utilities::ConfigVis> vis = manager->getConfigVis()) {
        settings.enableAlphaBlending = vis->enableAlphaBlending();
        settings.enableNonPowerOfTwoTextures = vis->enableNonPowerOfTwoTextures();
        settings.enableAutoScanLength = vis->enableAutoScanLength();
        settings.nConsideredCopiesOfScanOnRam = vis->nConsideredCopiesOfScanOnRam();
        settings.maxTextureSize = vis->maxTextureSize();
    }
    if (const std::shared_ptr<Utilities::ConfigCore> core = manager->getConfigCore())
        settings.nImagesToScanMaxObsolete = core->nImagesToScanMaxObsolete();
    return settings;
}

ObsoleteConfigurator::ObsoleteConfigurator()
    : ObsoleteConfigurator(
        std::make_shared<RenderResourceSystemGl>(), RenderResourceSettings::fromConfiguration())
{
}

ObsoleteConfigurator::ObsoleteConfigurator(
    std::shared_ptr<RenderResourceSystem> system, const RenderResourceSettings& settings)
    : m_system(std::move(system))
    , m_settings(settings)
{
}

void ObsoleteConfigurator::configure(
    const Input& input, Output& output, oal::MemoryInfo& memoryInfo, bool& memoryInfoValid)
{
    BaseLogger& log = LoggerSingleton::instance();
    // Cleared first, because the early returns below leave later fields untouched and results of
    // an earlier scan must not remain.
    output = Output();

    // Graphics-memory figures, asked of the system once and kept between scans.
    const bool overridden = input.memoryOverride != -1;
    oal::MemoryInfo figures = allFigures(-1);
    if (overridden) {
        figures = allFigures(input.memoryOverride);
    } else if (memoryInfoValid) {
        figures = memoryInfo;
    } else {
        oal::MemoryInfo reported;
        // The cache is written only on success. After a failure the flag stays false, so the next
        // call asks again and this one goes on with -1 in each figure.
        memoryInfoValid = m_system->videoMemory(reported);
        if (memoryInfoValid) {
            memoryInfo = reported;
            figures = reported;
        } else {
            log.logWarning(kLogTag,
                "Could not retrieve any information about VRAM. Using default value for nImagesToScan.");
        }
    }

    const bool combiners = m_system->textureCombinersSupported();
    output.alphaBlending = m_settings.enableAlphaBlending && combiners;
    if (m_settings.enableAlphaBlending && !combiners)
        log.logWarning(
            kLogTag, "Texture combiners are not supported on this system. Alpha blending is disabled.");
    if (m_settings.enableNonPowerOfTwoTextures) {
        output.nonPowerOfTwoTextures = m_system->nonPowerOfTwoTexturesSupported();
        if (!output.nonPowerOfTwoTextures)
            log.logWarning(kLogTag, "System does not support NPOT textures.");
    }

    const int maxImagesSetting = m_settings.nImagesToScanMaxObsolete;
    if (!m_settings.enableAutoScanLength) {
        output.maxImagesRam = maxImagesSetting;
        output.maxImages = maxImagesSetting;
        return;
    }

    log.logInfo(kLogTag, "Display adapter: %s", m_system->adapterName().c_str());

    const oal::EGraphicsMemory kind = m_system->graphicsMemoryKind();
    std::int64_t textureMemory = figures.availableTextureMemory;
    if (kind == oal::EGraphicsMemory_Dedicated) {
        // Catches both the -1 of an unknown figure and a reported 0.
        if (textureMemory < 1) {
            log.logWarning(kLogTag, "Unknown availableTextureMemory, using dedicateVideoMemory.");
            textureMemory = figures.dedicatedVideoMemory;
        }
    } else if (kind == oal::EGraphicsMemory_Shared) {
        // Textures of shared memory come out of main memory, which the
        // memory check watches while the scan runs. The adapter's own figure
        // may be no more than the free memory when it was asked (a software
        // renderer's), one reading of a possibly busy machine, and is kept
        // between scans: it must not cap every later scan's frames.
        textureMemory = std::max(figures.dedicatedVideoMemory, mainMemoryOf(figures, overridden, *m_system));
    } else {
        log.logWarning(kLogTag, "Could not determine the type of graphics card.");
        qDebug() << "MacPortingError: " << Q_FUNC_INFO;
    }
    textureMemory = std::min(textureMemory, kMaxTextureMemory);

    const std::int32_t height = subsampled(input.frameHeight, input.subsamplingFactor);
    const std::int32_t width = subsampled(input.frameWidth, input.subsamplingFactor);
    // Texture bytes after subsampling: 1000 x 800 pixels at factor 2 become 500 x 400 x 4 =
    // 800000. The product is formed in double so that a large frame saturates instead of
    // overflowing.
    output.frameBytes = truncated<std::int32_t>(double(height) * double(width) * kBytesPerTexel);
    // Camera data counts at full size, before subsampling: one byte per pixel, or five while
    // recording.
    const std::int64_t cameraBytes
        = std::int64_t(input.frameHeight) * input.frameWidth * (input.recording ? 5 : 1);
    // On a dedicated card the texture does not burden main memory. The 1000 x 800 frame above, not
    // recording, costs 800000 bytes there and 1600000 with shared or unknown graphics memory.
    output.ramBytesPerImage = truncated<std::int32_t>(
        double(cameraBytes) + (kind == oal::EGraphicsMemory_Dedicated ? 0.0 : double(output.frameBytes)));

    const std::int64_t mainMemory = mainMemoryOf(figures, overridden, *m_system);

    // The final image's render buffer must leave room in main memory.
    output.maxRenderPixels = input.maxScanPixels;
    // Widened before multiplying, since pixels times copies times four can exceed 32 bits.
    const std::int64_t fullRenderBytes
        = std::int64_t(input.maxScanPixels) * m_settings.nConsideredCopiesOfScanOnRam * kBytesPerTexel;
    std::int64_t renderBytes = fullRenderBytes;
    // With unknown main memory there is nothing to compare against, so the requested size stands.
    if (mainMemory >= 0) {
        float factor = 1.0f;
        bool reduced = false;
        // Each round divides the original size by a larger factor, not the last result. With
        // 400000000 bytes wanted and 1000000000 of main memory, the limit is 350000000: factor 1.1
        // gives about 364 million, still too much, and 1.2 gives about 333 million, which fits.
        // The pixel floor is tested before a step, so the last step may land slightly below it.
        while (float(renderBytes) > kRenderBufferShare * float(mainMemory)
            && output.maxRenderPixels > kMinRenderPixels) {
            factor += 0.1f;
            output.maxRenderPixels = truncated<std::int32_t>(float(input.maxScanPixels) / factor + 0.5f);
            renderBytes = truncated<std::int64_t>(float(fullRenderBytes) / factor + 0.5f);
            reduced = true;
        }
        if (reduced) {
            log.logWarning(kLogTag, "Maximal scan-size (%dMP) is too large compared to the available memory.",
                input.maxScanPixels / 1048576);
            log.logWarning(
                kLogTag, "Will reduce the maximal render buffer size by a factor of %f", double(factor));
        }
    }

    // A frame size of 0 (no hardware data) leaves nothing to divide by.
    if (output.frameBytes <= 0 || output.ramBytesPerImage <= 0) {
        log.logWarning(kLogTag, "Unknown frame size. Using default value for nImagesToScan.");
        output.maxImagesRam = maxImagesSetting;
        output.maxImages = maxImagesSetting;
        return;
    }

    std::int32_t ramImages = 0;
    std::int32_t textureImages = 0;
    if (!overridden) {
        // Unknown main memory: 0 lets the memory check derive the limit from free memory.
        output.memoryLimit = mainMemory < 0 ? 0 : std::min(mainMemory, kMaxMemoryLimit);
        // With 500000000 bytes of texture memory and 800000 per frame, 350000000 are usable, which
        // gives 437 whole images.
        textureImages
            = truncated<std::int32_t>(kUsableShare * float(textureMemory) / float(output.frameBytes));
        // Without support for free texture sizes, images share grid textures, so the count is
        // redone in whole grids. Entries 0 and 2 of the clip offsets narrow a cell, 1 and 3 lower
        // it.
        if (!output.nonPowerOfTwoTextures) {
            const int cellWidth = subsampled(
                input.frameWidth - clipOffset(input.clipOffsets, 0) - clipOffset(input.clipOffsets, 2),
                input.subsamplingFactor);
            const int cellHeight = subsampled(
                input.frameHeight - clipOffset(input.clipOffsets, 1) - clipOffset(input.clipOffsets, 3),
                input.subsamplingFactor);
            int columns = 0;
            int rows = 0;
            int gridBytes = 0;
            rendering::BlendingUtils::computeTextureGrid(
                cellWidth, cellHeight, m_settings.maxTextureSize, kBytesPerTexel, columns, rows, gridBytes);
            // A grid of 0 bytes would divide by zero, so the plain count is kept then.
            if (gridBytes > 0) {
                // Part grids are dropped. For 437 images of 800000 bytes and grids of 16777216
                // bytes with 3 x 2 cells, 349600000 bytes hold 20 grids, so 120 images.
                const std::int64_t grids = std::int64_t(textureImages) * output.frameBytes / gridBytes;
                textureImages = truncated<std::int32_t>(double(grids) * columns * rows);
            }
        }
        // The render buffer is taken off first, so the count can be negative. That happens when
        // main memory is unknown and the limit is 0, and the fallback below then applies.
        ramImages = truncated<std::int32_t>(
            (kUsableShare * float(output.memoryLimit) - float(renderBytes)) / float(output.ramBytesPerImage));
        // If either count is under 50, both are replaced, even the one that was large enough.
        // Frames of 800000 bytes give 67108864 / 800000 = 83 images.
        if (std::min(ramImages, textureImages) < kMinImages) {
            const std::int32_t fallback = kFallbackImageBytes / output.frameBytes;
            log.logWarning(kLogTag, "Automatically truncated nImagesToScan from %d to %d.",
                std::min(ramImages, textureImages), fallback);
            ramImages = fallback;
            textureImages = fallback;
        }
    } else {
        // An override skips the render buffer deduction, the grid packing and the fallback, so
        // small values give small counts: 100000000 bytes with 800000 per texture give 87 images.
        const float usable = kUsableShare * float(input.memoryOverride);
        ramImages = truncated<std::int32_t>(usable / float(output.ramBytesPerImage));
        textureImages = truncated<std::int32_t>(usable / float(output.frameBytes));
    }

    output.maxImagesRam = std::min(ramImages, maxImagesSetting);
    output.maxImages = std::min(textureImages, maxImagesSetting);
    // Byte budgets are not clamped at zero: with a memory limit of 0 this one is the render
    // buffer's size, negated.
    output.ramForImages
        = truncated<std::int64_t>(kUsableShare * float(output.memoryLimit) - float(renderBytes));
    output.textureMemoryForImages = truncated<std::int64_t>(kUsableShare * float(textureMemory));
}

} // namespace Core
