/*
 * Checks the building blocks below the image classes: exception text, pixel type translation,
 * address arithmetic with a row pitch, and the allocation of managed pixels. Managed images take
 * their memory from an allocator that records each block in ImageMemoryRegistry and removes it on
 * release. The registry is one instance for the whole process, so the tests that expect a total of
 * 0 rely on earlier tests having released their images.
 */
#include <foundation/image/CvBridge.h>
#include <foundation/image/Exception.h>
#include <foundation/image/ImageAllocator.h>
#include <foundation/image/ImageMemoryRegistry.h>
#include <foundation/image/ImageRawManaged.h>
#include <foundation/image/ImageRawRef.h>

#include <gtest/gtest.h>
#include <testsupport/RecordingLog.h>

#include <opencv2/core/types_c.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

using namespace core;

TEST(CoreException, ComposesMessageAndThrowSite)
{
    const Exception e("Cannot convert!", "F.cpp", "cast", 47);
    EXPECT_STREQ(e.what(), "Error: Velmor core::Exception: Cannot convert!\n      where: F.cpp | cast:47");
    const Exception empty("", "", "", 3);
    EXPECT_STREQ(empty.what(),
        "Error: Velmor core::Exception: unknown error\n      where: no filename available | unknown "
        "function:3");
}

// depth is the size of a pixel in bytes, so float3 has 3 * 4 = 12. OpenCV's type code combines
// depth and channels, whereas the IPL form keeps them as two values.
struct PixelTypeRow {
    EPixelType type;
    std::uint32_t depth;
    int cvType;
    int iplDepth;
    int channels;
};

// One table for every translation of the eight element types.
const PixelTypeRow kPixelTypes[] = {
    {EPixelType_uchar1, 1, CV_8UC1, IPL_DEPTH_8U, 1},
    {EPixelType_uchar2, 2, CV_8UC2, IPL_DEPTH_8U, 2},
    {EPixelType_uchar3, 3, CV_8UC3, IPL_DEPTH_8U, 3},
    {EPixelType_uchar4, 4, CV_8UC4, IPL_DEPTH_8U, 4},
    {EPixelType_float1, 4, CV_32FC1, IPL_DEPTH_32F, 1},
    {EPixelType_float2, 8, CV_32FC2, IPL_DEPTH_32F, 2},
    {EPixelType_float3, 12, CV_32FC3, IPL_DEPTH_32F, 3},
    {EPixelType_float4, 16, CV_32FC4, IPL_DEPTH_32F, 4},
};

TEST(PixelTypes, TranslateBothWaysByTheTable)
{
    for (const auto& row : kPixelTypes) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(depth(row.type), row.depth);
        EXPECT_EQ(pixelTypeFromCvType(row.cvType), row.type);
        EXPECT_EQ(cvTypeFromPixelType(row.type), row.cvType);
        EXPECT_EQ(pixelTypeFromDepthChannels(row.iplDepth, row.channels), row.type);
        // Starting at -1, which no row contains, shows that both outputs are really written.
        int iplDepth = -1, channels = -1;
        depthChannelsFromPixelType(row.type, iplDepth, channels);
        EXPECT_EQ(iplDepth, row.iplDepth);
        EXPECT_EQ(channels, row.channels);
    }
}

// The functions differ in how they answer an unknown code: depth throws for 8 but returns 3 for 50
// and 70, the lookups by OpenCV or IPL type return Unsupported, and depthChannelsFromPixelType
// sets both outputs to 0.
TEST(PixelTypes, CodesOutsideTheTables)
{
    EXPECT_EQ(depth(EPixelType(50)), 3u);
    EXPECT_EQ(depth(EPixelType(70)), 3u);
    EXPECT_THROW(depth(EPixelType(8)), Exception);
    EXPECT_EQ(pixelTypeFromCvType(CV_16UC1), EPixelType_Unsupported);
    EXPECT_EQ(pixelTypeFromCvType(CV_64FC1), EPixelType_Unsupported);
    // This 0 has the same value as CV_8UC1, so it cannot be told from a valid result.
    EXPECT_EQ(cvTypeFromPixelType(EPixelType(50)), 0);
    EXPECT_EQ(pixelTypeFromDepthChannels(16, 1), EPixelType_Unsupported);
    EXPECT_EQ(pixelTypeFromDepthChannels(IPL_DEPTH_8U, 5), EPixelType_Unsupported);
    int iplDepth = -1, channels = -1;
    depthChannelsFromPixelType(EPixelType_Unsupported, iplDepth, channels);
    EXPECT_EQ(iplDepth, 0);
    EXPECT_EQ(channels, 0);
}

TEST(ImageRawRef, PitchDecidesContinuityAndAddresses)
{
    std::vector<std::uint8_t> buffer(40);
    ImageRawRef<uchar3> padded(reinterpret_cast<uchar3*>(buffer.data()), Size{3, 4, 1}, 10, EColorFormat_RGB);
    // Whole pixels per pitch, rounded down: 10 / 3 = 3. That equals the width although a byte is
    // left over, so continuity has to be judged from the bytes, 3 * 3 = 9 against 10.
    EXPECT_EQ(padded.pixelsPerLine(), 3u);
    EXPECT_FALSE(padded.isContinuous()) << "10-byte rows of three 3-byte pixels leave a gap";
    ImageRawRef<uchar3> packed(reinterpret_cast<uchar3*>(buffer.data()), Size{3, 4, 1}, 9, EColorFormat_RGB);
    EXPECT_TRUE(packed.isContinuous());
    ImageRawRef<uchar3> wide(reinterpret_cast<uchar3*>(buffer.data()), Size{3, 3, 1}, 12, EColorFormat_RGB);
    // Here the gap is a whole pixel: 12 / 3 = 4 per line for a width of 3.
    EXPECT_EQ(wide.pixelsPerLine(), 4u);
    EXPECT_FALSE(wide.isContinuous());
    // The padding counts too: 4 rows of 10 bytes.
    EXPECT_EQ(padded.byteCount(), 40u);
    // Rows are 10 bytes apart even though 10 is no multiple of the pixel size.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(padded.pixel(2, 3)), buffer.data() + 3 * 10 + 2 * 3);

    ImageRawRef<uchar3> oneRow(reinterpret_cast<uchar3*>(buffer.data()), Size{3, 1, 1}, 10, EColorFormat_RGB);
    // With a single row there is no next row to leave a gap before, so the pitch does not matter.
    EXPECT_TRUE(oneRow.isContinuous());
    EXPECT_EQ(padded.roi(), (Rect{0, 0, 3, 4}));
    EXPECT_EQ(padded.bitsPerPixel(), 24u);
}

// Creates one image, checks its address, registered size and zeroed bytes, then lets it go and
// expects the registry total from before. Only the first pixel is promised to be aligned: rows are
// packed, so with 7 uchar3 pixels the second row starts at byte 21.
template <typename T> void expectAlignedAndRegistered(std::uint32_t width, std::uint32_t height)
{
    const std::uint64_t before = ImageMemoryRegistry::instance().totalBytes();
    {
        // The inner scope ends the image's life before the final check of the total.
        ImageRawManaged<T> image(Size{width, height, 1}, EColorFormat_Unset, true);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.pixel(0, 0)) % 32, 0u) << width << "x" << height;
        EXPECT_EQ(image.bytesPerLine(), width * sizeof(T));
        // The registry counts the extra bytes of the block as well as the pixels. A 3 x 2 float3
        // image adds 72 plus the overhead.
        EXPECT_EQ(ImageMemoryRegistry::instance().totalBytes(),
            before + std::uint64_t(width) * height * sizeof(T) + Detail::kImageBlockOverhead);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.pixel(0, 0));
        for (std::size_t i = 0; i < width * height * sizeof(T); ++i)
            ASSERT_EQ(bytes[i], 0) << "zero fill";
    }
    EXPECT_EQ(ImageMemoryRegistry::instance().totalBytes(), before);
}

TEST(ImageRawManaged, PixelsAre32ByteAlignedAndRegistryReturnsToZero)
{
    const std::size_t blocks = ImageMemoryRegistry::instance().blockCount();
    // Odd widths give pixel sizes that are no multiple of 32, so the alignment cannot come from
    // the size by chance.
    for (std::uint32_t width : {1u, 3u, 7u, 31u, 640u})
        for (std::uint32_t height : {1u, 2u, 5u}) {
            expectAlignedAndRegistered<uchar1>(width, height);
            expectAlignedAndRegistered<uchar3>(width, height);
            expectAlignedAndRegistered<uchar4>(width, height);
            expectAlignedAndRegistered<float1>(width, height);
            expectAlignedAndRegistered<float3>(width, height);
            expectAlignedAndRegistered<float4>(width, height);
        }
    EXPECT_EQ(ImageMemoryRegistry::instance().totalBytes(), 0u);
    EXPECT_EQ(ImageMemoryRegistry::instance().blockCount(), blocks);
}

TEST(ImageRawManaged, PixelsLiveAsLongAsTheirLastHolder)
{
    std::shared_ptr<uchar4> pixels;
    {
        ImageRawManaged<uchar4> image(Size{8, 8, 1}, EColorFormat_BGRA);
        // This pointer shares ownership of the block, so the pixels stay registered after the
        // image is destroyed and go with the last holder.
        pixels = image.pixels();
    }
    EXPECT_GT(ImageMemoryRegistry::instance().totalBytes(), 0u);
    pixels.reset();
    EXPECT_EQ(ImageMemoryRegistry::instance().totalBytes(), 0u);
}

TEST(ImageRawManaged, RefusesEmptyAndHugeSizes)
{
    try {
        ImageRawManaged<uchar1> image(Size{0, 10, 1}, EColorFormat_Gray);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(
            std::string(e.what()).find("cannot allocate memory: width or height is 0"), std::string::npos);
        EXPECT_EQ(e.function(), "alloc");
    }
    // 2^32 x 2^32 float4 elements overflow 64 bits: refused, never an undersized block.
    const std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_THROW((ImageRawManaged<float4>(Size{max, max, 1}, EColorFormat_BGRA)), Exception);
    // One byte per pixel gives (2^32 - 1)^2 = 2^64 - 2^33 + 1, which still fits in 64 bits. This
    // size is therefore refused without that product overflowing, and the failure must again
    // arrive as an Exception.
    EXPECT_THROW((ImageRawManaged<uchar1>(Size{max, max, 1}, EColorFormat_Gray)), Exception);
    EXPECT_EQ(ImageMemoryRegistry::instance().totalBytes(), 0u);
}

TEST(ImageAllocator, ReleaseOfAnUnknownBlockIsLoggedNotFreed)
{
    // A fake block in the allocator's layout that the registry never saw.
    alignas(32) std::uint8_t storage[96] = {};
    void* block = storage;
    std::uint8_t* start = storage + 64;
    // The allocator keeps the address of the whole block in the bytes directly before the first
    // pixel. Release reads it from there and looks it up in the registry. As this one is unknown,
    // it must not reach the heap's free, because the storage is on the stack.
    std::memcpy(start - sizeof(void*), &block, sizeof(void*));
    testsupport::RecordingLog log;
    EXPECT_NO_THROW(Detail::releaseImageBlock(start));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(ImageMemoryRegistry::instance().totalBytes(), 0u);
}

TEST(ImageMemoryRegistry, RefusesDoubleRegistrationAndUnknownRelease)
{
    auto& registry = ImageMemoryRegistry::instance();
    int marker = 0;
    registry.registerBlock(&marker, 100);
    // The refused second registration must leave the first entry intact, as the release below
    // still finds its 100 bytes.
    EXPECT_THROW(registry.registerBlock(&marker, 100), std::bad_alloc);
    std::size_t bytes = 0;
    EXPECT_TRUE(registry.unregisterBlock(&marker, bytes));
    EXPECT_EQ(bytes, 100u);
    // The entry is removed by the first release, so a second one reports false.
    EXPECT_FALSE(registry.unregisterBlock(&marker, bytes));
    EXPECT_EQ(registry.totalBytes(), 0u);
}
