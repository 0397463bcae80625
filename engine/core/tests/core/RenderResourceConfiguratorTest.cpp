/*
 * Runs the render resource configurator against a scripted machine, so that frame counts, render
 * buffer size and memory limit can be checked as exact numbers on any host. A test adjusts the
 * fake system and the input, passes both through the configure helper and compares the output with
 * figures worked out from the memory sizes. Warnings are part of the contract: a recording log,
 * created before the run, catches them by level, tag and exact text. The caching test alone keeps
 * one configurator across two runs, since the helper builds a new one for each call.
 */
#include <core/core/RenderResourceConfigurator.h>

#include <testsupport/RecordingLog.h>

#include <gtest/gtest.h>

#include <memory>

using Core::ObsoleteConfigurator;
using Core::RenderResourceSettings;

namespace {

constexpr std::int64_t MiB = 1024 * 1024;
// The log checks match on this tag as well as the text, so it has to equal the one the
// configurator logs under.
constexpr const char* kTag = "./desk/core/Core.Configurator";
// A 64-bit build is bounded by main memory alone; a 32-bit one by its address space.
constexpr std::int64_t kMainMemory = sizeof(void*) < 8 ? 0x60000000 : 8192 * MiB;

// Stands in for the graphics adapter and the kernel. The defaults describe a roomy dedicated
// adapter with every feature, so a test sets only what it is about. The fields are read at call
// time, which lets a test change the machine between two runs.
class FakeSystem : public Core::RenderResourceSystem {
public:
    bool videoOk = true;
    // Filled by position, so the values depend on the field order of MemoryInfo. The 512 MiB of
    // available texture memory is what the expected 782 frames are worked out from.
    oal::MemoryInfo video{512 * MiB, 512 * MiB, -1, -1, 8192 * MiB};
    // The kernel's figure, kept apart from video.mainMemory so that a test can make one of them
    // unknown and see the other used.
    std::int64_t main = 8192 * MiB;
    oal::EGraphicsMemory kind = oal::EGraphicsMemory_Dedicated;
    bool combiners = true;
    bool npot = true;
    int videoCalls = 0;

    bool videoMemory(oal::MemoryInfo& info) override
    {
        // Counted before the outcome is decided, so failed queries count too.
        ++videoCalls;
        // A failed query leaves the caller's info untouched.
        if (videoOk)
            info = video;
        return videoOk;
    }
    std::int64_t mainMemory() override { return main; }
    std::string adapterName() override { return "test adapter"; }
    oal::EGraphicsMemory graphicsMemoryKind() override { return kind; }
    bool textureCombinersSupported() override { return combiners; }
    bool nonPowerOfTwoTexturesSupported() override { return npot; }
};

// A 300 x 400 camera frame and the default 80 MB scan size.
ObsoleteConfigurator::Input defaultInput()
{
    ObsoleteConfigurator::Input input;
    // 80 MiB at four bytes a pixel: 20971520 pixels, the 20MP of the warning text.
    input.maxScanPixels = 80 * 1048576 / 4;
    input.frameHeight = 300;
    input.frameWidth = 400;
    return input;
}

// Everything one run hands back. memoryInfo carries adapter figures only when memoryInfoValid is
// true.
struct Configured {
    ObsoleteConfigurator::Output output;
    oal::MemoryInfo memoryInfo;
    bool memoryInfoValid = false;
};

// Builds a new configurator for each call, so no graphics memory figure kept by an earlier run can
// leak into the next.
Configured configure(const std::shared_ptr<FakeSystem>& system, const ObsoleteConfigurator::Input& input,
    const RenderResourceSettings& settings = RenderResourceSettings())
{
    Configured run;
    ObsoleteConfigurator(system, settings).configure(input, run.output, run.memoryInfo, run.memoryInfoValid);
    return run;
}

TEST(RenderResourceConfigurator, FrameCountsAndRenderBufferByMachine)
{
    struct Case {
        const char* name;
        // Applied on top of the default machine and input, so a case states only its differences.
        std::function<void(FakeSystem&, ObsoleteConfigurator::Input&)> setUp;
        int frameBytes;
        // Main memory per frame: 400 x 300 = 120000 bytes on a dedicated adapter, one byte a
        // pixel. Shared memory adds the 480000 bytes of the live copy.
        int ramBytesPerImage;
        // Both frame counts stop at 2000, which is why roomy cases expect exactly that.
        int maxImages;
        int maxImagesRam;
        int maxRenderPixels;
        std::int64_t memoryLimit;
    };
    const int fullScan = 80 * 1048576 / 4;
    const Case cases[] = {
        // 0.7 x 512 MiB / 480000 bytes of texture memory per frame.
        {"dedicated adapter", [](FakeSystem&, ObsoleteConfigurator::Input&) {}, 480000, 120000, 782, 2000,
            fullScan, kMainMemory},
        // Frames also take their live copy out of main memory, which bounds
        // the textures; recordings keep five bytes per camera pixel.
        {"shared memory, recording",
            [](FakeSystem& system, ObsoleteConfigurator::Input& input) {
                system.kind = oal::EGraphicsMemory_Shared;
                system.video.availableTextureMemory = -1;
                system.video.dedicatedVideoMemory = 256 * MiB;
                // Textures: 0.7 x 1024 MiB / 480000 = 1565. Main memory: the same 0.7 share, less
                // two full render buffers at four bytes a pixel, leaves 583847116 bytes, or 540
                // frames of 480000 + 5 x 120000 bytes.
                system.video.mainMemory = 1024 * MiB;
                input.recording = true;
            },
            480000, 1080000, 1565, 540, fullScan, 1024 * MiB},
        // A software renderer reports the free memory of a busy moment as its
        // video memory: the machine's main memory bounds the textures.
        {"shared memory, busy when asked",
            [](FakeSystem& system, ObsoleteConfigurator::Input&) {
                system.kind = oal::EGraphicsMemory_Shared;
                // Taken at face value, 300 MiB would allow only 0.7 x 300 MiB / 480000 = 458
                // frames instead of the expected 2000.
                system.video.availableTextureMemory = 300 * MiB;
                system.video.dedicatedVideoMemory = 300 * MiB;
            },
            480000, 600000, 2000, 2000, fullScan, kMainMemory},
        {"live subsampling halves the frame",
            [](FakeSystem&, ObsoleteConfigurator::Input& input) { input.subsamplingFactor = 2.0f; }, 120000,
            120000, 2000, 2000, fullScan, kMainMemory},
        {"unknown texture memory falls back to the video memory",
            [](FakeSystem& system, ObsoleteConfigurator::Input&) {
                system.video.availableTextureMemory = 0;
                // 0.7 x 128 MiB / 480000 = 195.
                system.video.dedicatedVideoMemory = 128 * MiB;
            },
            480000, 120000, 195, 2000, fullScan, kMainMemory},
        // Fewer than 50 frames fit: 64 MiB worth of frames.
        {"little texture memory",
            [](FakeSystem& system, ObsoleteConfigurator::Input&) {
                // 0.7 x 10 MiB / 480000 gives 15 frames, below 50, so 64 MiB / 480000 = 139 is
                // used. The main memory count comes down to the same number.
                system.video.availableTextureMemory = 10 * MiB;
            },
            480000, 120000, 139, 139, fullScan, kMainMemory},
        // 0.35 x 256 MiB leaves room for a render buffer reduced by 1.8.
        {"small main memory",
            [](FakeSystem& system, ObsoleteConfigurator::Input&) { system.video.mainMemory = 256 * MiB; },
            480000, 120000, 782, 789, 11650844, 256 * MiB},
        // The adapter does not tell main memory: the kernel's figure counts.
        {"main memory from the kernel",
            [](FakeSystem& system, ObsoleteConfigurator::Input&) {
                // Same results as the case before: the buffer shrinks to 20971520 / 1.8 = 11650844
                // pixels, and 0.7 x 256 MiB less two such buffers leaves room for 789 frames of
                // 120000 bytes.
                system.video.mainMemory = -1;
                system.main = 256 * MiB;
            },
            480000, 120000, 782, 789, 11650844, 256 * MiB},
        {"texture grid without NPOT textures",
            [](FakeSystem& system, ObsoleteConfigurator::Input& input) {
                // frameBytes stays 288 x 216 x 4 = 248832, which alone would allow 1510 frames.
                // The expected 1386 shows that the grid costs more texture memory than the pixels
                // it holds.
                system.npot = false;
                input.frameHeight = 216;
                input.frameWidth = 288;
            },
            248832, 62208, 1386, 2000, fullScan, kMainMemory},
        // The override stands for every memory figure, main memory too.
        {"memory override",
            [](FakeSystem&, ObsoleteConfigurator::Input& input) { input.memoryOverride = 100000000; }, 480000,
            120000, 145, 583, 4369069, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto system = std::make_shared<FakeSystem>();
        ObsoleteConfigurator::Input input = defaultInput();
        c.setUp(*system, input);
        const ObsoleteConfigurator::Output output = configure(system, input).output;
        EXPECT_EQ(output.frameBytes, c.frameBytes);
        EXPECT_EQ(output.ramBytesPerImage, c.ramBytesPerImage);
        EXPECT_EQ(output.maxImages, c.maxImages);
        EXPECT_EQ(output.maxImagesRam, c.maxImagesRam);
        EXPECT_EQ(output.maxRenderPixels, c.maxRenderPixels);
        EXPECT_EQ(output.memoryLimit, c.memoryLimit);
    }
}

TEST(RenderResourceConfigurator, WithoutAutomaticScanLengthTheSettingDecides)
{
    RenderResourceSettings settings;
    settings.enableAutoScanLength = false;
    settings.nImagesToScanMaxObsolete = 321;
    const ObsoleteConfigurator::Output output
        = configure(std::make_shared<FakeSystem>(), defaultInput(), settings).output;
    EXPECT_EQ(output.maxImages, 321);
    EXPECT_EQ(output.maxImagesRam, 321);
    // Zero means that no limit was derived, not that no memory may be used.
    EXPECT_EQ(output.memoryLimit, 0);
    EXPECT_TRUE(output.alphaBlending);
    EXPECT_TRUE(output.nonPowerOfTwoTextures);
}

TEST(RenderResourceConfigurator, MissingFeaturesAreSwitchedOffWithAWarning)
{
    auto system = std::make_shared<FakeSystem>();
    system->combiners = false;
    system->npot = false;
    testsupport::RecordingLog log;
    const ObsoleteConfigurator::Output output = configure(system, defaultInput()).output;
    EXPECT_FALSE(output.alphaBlending);
    EXPECT_FALSE(output.nonPowerOfTwoTextures);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag,
        "Texture combiners are not supported on this system. Alpha blending is disabled."));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "System does not support NPOT textures."));

    // Features switched off in the settings need no warning.
    RenderResourceSettings settings;
    settings.enableAlphaBlending = false;
    settings.enableNonPowerOfTwoTextures = false;
    // The first run's warnings would otherwise still be in the log and fail the check below. The
    // system still lacks both features, so only the settings can silence them.
    log.clear();
    configure(system, defaultInput(), settings);
    EXPECT_TRUE(log.warnings().empty());
}

TEST(RenderResourceConfigurator, ReductionsAndTruncationsAreReported)
{
    auto system = std::make_shared<FakeSystem>();
    // Two shortages at once: main memory forces the render buffer reduction, texture memory the
    // truncation from 15 to 139.
    system->video.mainMemory = 256 * MiB;
    system->video.availableTextureMemory = 10 * MiB;
    testsupport::RecordingLog log;
    configure(system, defaultInput());
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag,
        "Maximal scan-size (20MP) is too large compared to the available memory."));
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Warning, kTag, "Will reduce the maximal render buffer size by a factor of 1.8"));
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Warning, kTag, "Automatically truncated nImagesToScan from 15 to 139."));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, kTag, "Display adapter: test adapter"));
}

TEST(RenderResourceConfigurator, RenderBufferShrinksNoFurtherThanOneMegapixel)
{
    auto system = std::make_shared<FakeSystem>();
    system->video.mainMemory = MiB;
    const ObsoleteConfigurator::Output output = configure(system, defaultInput()).output;
    EXPECT_LE(output.maxRenderPixels, 1048576);
    // 20971520 / 1048576 = 20, so the reduction has to end at a factor of at least 20 and below
    // 22. Main memory of 1 MiB would ask for far more.
    EXPECT_GT(output.maxRenderPixels, 1048576 * 10 / 11);
}

TEST(RenderResourceConfigurator, GraphicsMemoryIsAskedOnceAndKept)
{
    auto system = std::make_shared<FakeSystem>();
    ObsoleteConfigurator configurator(system, RenderResourceSettings());
    ObsoleteConfigurator::Output output;
    oal::MemoryInfo memoryInfo;
    bool valid = false;
    configurator.configure(defaultInput(), output, memoryInfo, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(memoryInfo.availableTextureMemory, 512 * MiB);

    // Read afresh, this would give 139 frames. The unchanged 782 and the single query show that
    // the first answer is reused.
    system->video.availableTextureMemory = 10 * MiB;
    configurator.configure(defaultInput(), output, memoryInfo, valid);
    EXPECT_EQ(system->videoCalls, 1);
    EXPECT_EQ(output.maxImages, 782);
}

TEST(RenderResourceConfigurator, UnknownFiguresGiveDefaultsNotFailures)
{
    auto system = std::make_shared<FakeSystem>();
    system->videoOk = false;
    system->main = -1;
    system->kind = oal::EGraphicsMemory_Unknown;
    testsupport::RecordingLog log;
    Configured run = configure(system, defaultInput());
    EXPECT_FALSE(run.memoryInfoValid);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag,
        "Could not retrieve any information about VRAM. Using default value for nImagesToScan."));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "Could not determine the type of graphics card."));
    // The memory check derives its limit from free memory instead.
    EXPECT_EQ(run.output.memoryLimit, 0);
    // The 64 MiB fallback again: 67108864 / 480000 = 139.
    EXPECT_EQ(run.output.maxImages, 139);
    // With main memory unknown as well, the render buffer keeps its full size.
    EXPECT_EQ(run.output.maxRenderPixels, 80 * 1048576 / 4);

    // No hardware data yet: nothing to divide by.
    ObsoleteConfigurator::Input empty = defaultInput();
    // A frame of zero bytes must not reach the division; both counts then take the upper bound of
    // 2000.
    empty.frameHeight = 0;
    empty.frameWidth = 0;
    run = configure(std::make_shared<FakeSystem>(), empty);
    EXPECT_EQ(run.output.maxImages, 2000);
    EXPECT_EQ(run.output.maxImagesRam, 2000);
}

} // namespace
