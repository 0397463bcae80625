/*
 * Exercises a pixel buffer with a GL object behind it, a variant that points straight into an
 * image, and a variant that reports itself as unsupported. Geometry, change flags and image
 * pointers are tested without the GL fixture; filling, mapping and unpack state are tested on it.
 * A fill takes over geometry and content from an image, and map and unmap bracket the access to
 * the bytes. A change of geometry or usage raises a flag that stays up until it is cleared.
 * Refused input shows in the log and in the state left behind.
 */
#include "testsupport/GlTestContext.h"

#include "foundation/image/ImageRawManaged.h"
#include "render/gl/PixelBuffer.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace {

using testsupport::GlTest;

TEST(PixelBufferTest, SetupComputesRowsAndSize)
{
    struct Case {
        std::int32_t width, height, bits, stride;
        std::int32_t bytesPerRow, expectedStride;
        std::int64_t size;
    };
    // Stride counts pixels, not bytes. At 24 bits a pixel takes 3 bytes, so a stride of 16 gives
    // rows of 48 bytes and 48 * 4 = 192 in all. A stride of zero or below falls back to the width:
    // 10 * 3 = 30 bytes per row, 120 in all.
    const Case cases[] = {
        {10, 4, 24, 0, 30, 10, 120},
        {10, 4, 24, 16, 48, 16, 192},
        {10, 4, 8, -3, 10, 10, 40},
        {7, 3, 32, 0, 28, 7, 84},
    };
    for (const Case& c : cases) {
        oal::PixelBuffer buffer;
        buffer.setup(c.width, c.height, c.bits, c.stride);
        EXPECT_EQ(buffer.bytesPerRow(), c.bytesPerRow);
        EXPECT_EQ(buffer.stride(), c.expectedStride);
        EXPECT_EQ(buffer.size(), c.size);
        EXPECT_TRUE(buffer.isChanged());
    }
}

TEST(PixelBufferTest, ChangeFlagFollowsSizeAndUsage)
{
    oal::PixelBuffer buffer;
    buffer.setup(10, 4, 24, 0);
    buffer.setChanged(false);
    buffer.setup(10, 4, 24, 0);
    EXPECT_FALSE(buffer.isChanged()) << "same geometry";
    // The flag stays down, which shows that a new buffer already counts as dynamic.
    buffer.setDynamic(true);
    EXPECT_FALSE(buffer.isChanged()) << "same usage";
    buffer.setup(10, 5, 24, 0);
    EXPECT_TRUE(buffer.isChanged()) << "another height";
    buffer.setDynamic(true);
    EXPECT_TRUE(buffer.isChanged()) << "a pending change stays pending";
    buffer.setChanged(false);
    buffer.setDynamic(false);
    EXPECT_TRUE(buffer.isChanged()) << "another usage";

    // Pack is the direction in which GL writes pixels into the buffer, unpack the one in which it
    // reads them from it.
    buffer.setPack(true);
    EXPECT_EQ(buffer.target(), GLenum(GL_PIXEL_PACK_BUFFER));
    buffer.setPack(false);
    EXPECT_EQ(buffer.target(), GLenum(GL_PIXEL_UNPACK_BUFFER));
}

TEST(PixelBufferTest, ImageBufferAllocatesByDepth)
{
    struct Case {
        std::int32_t bits;
        core::EPixelType pixelType;
        std::int32_t order;
    };
    const Case cases[] = {
        {8, core::EPixelType_uchar1, 0},
        {16, core::EPixelType_uchar2, 5},
        {24, core::EPixelType_uchar3, 1},
        {32, core::EPixelType_uchar4, 3},
    };
    for (const Case& c : cases) {
        oal::PixelImageBuffer buffer;
        buffer.allocate(6, 5, c.bits);
        ASSERT_TRUE(buffer.image());
        EXPECT_EQ(buffer.image()->pixelType(), c.pixelType);
        EXPECT_EQ(buffer.image()->colorFormat(), c.order);
        EXPECT_EQ(buffer.image()->size(), (core::Size{6, 5, 1}));
        EXPECT_NE(buffer.data(), nullptr);

        // A fitting image is kept.
        const core::ImageBase* first = buffer.image().get();
        buffer.allocate(6, 5, c.bits);
        EXPECT_EQ(buffer.image().get(), first);
    }

    testsupport::RecordingLog log;
    oal::PixelImageBuffer buffer;
    buffer.allocate(6, 5, 32);
    // Comparing addresses shows that the refused depth neither replaced nor dropped the image.
    const core::ImageBase* kept = buffer.image().get();
    buffer.allocate(6, 5, 12);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./rendering/opengl/pixel_image_buffer",
        "Unknown depth 12, cannot handle this"));
    EXPECT_EQ(buffer.image().get(), kept);
}

TEST(PixelBufferTest, ImageBufferPointsAtTheImageAndRefusesUnknownOrders)
{
    testsupport::RecordingLog log;
    oal::PixelImageBuffer buffer;
    auto image = std::make_shared<core::ImageRawManagedUChar4>(core::Size{4, 3, 1}, core::EColorFormat_BGRA);
    buffer.fill(image);
    // No copy is made: data and map both give the address of the image's first pixel. A row is 4
    // pixels of 4 bytes, so 16.
    EXPECT_EQ(buffer.data(), image->pixel(0, 0));
    EXPECT_EQ(buffer.bytesPerRow(), 16);
    EXPECT_EQ(buffer.map(), image->pixel(0, 0));
    buffer.unmap();

    // The pixel type stays valid and the colour format alone is unknown, so the refusal can come
    // from nothing but the order.
    auto odd = std::make_shared<core::ImageRawManagedUChar4>(core::Size{4, 3, 1}, core::EColorFormat(7));
    buffer.fill(odd);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./rendering/opengl/pixel_image_buffer",
        "Could not assign image, wrong pixel order: 7"));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./rendering/opengl/pixel_image_buffer",
        "could not fill content, something went wrong!"));
    // The first image was accepted, so null here means the failed fill also dropped the pointer to
    // that one.
    EXPECT_EQ(buffer.data(), nullptr) << "never pointing into an image it let go";
}

class PixelBufferGlTest : public GlTest { };

TEST_F(PixelBufferGlTest, FillOfAnUnknownOrderLogsAndReleasesTheLock)
{
    testsupport::RecordingLog log;
    oal::PixelBuffer buffer;
    auto image = std::make_shared<core::ImageRawManagedUChar4>(core::Size{4, 3, 1}, core::EColorFormat(7));
    buffer.fill(image);
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Error, "./rendering/opengl/pixelbuffer", "Unsupported color format 7"));
    EXPECT_EQ(buffer.size(), 0);
    // The lock is free again: another thread can map at once.
    std::promise<void> mapped;
    std::future<void> done = mapped.get_future();
    // Uses a second thread because a recursive lock would let its owner in again and hide that it
    // is still held.
    std::thread other([&] {
        buffer.map();
        buffer.unmap();
        mapped.set_value();
    });
    // Waits with a limit, since a plain join would hang the whole test run if the lock were never
    // released.
    if (done.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready) {
        other.join();
    } else {
        ADD_FAILURE() << "fill left the buffer locked";
        other.detach();
    }
}

TEST_F(PixelBufferGlTest, FilledBufferMapsToTheImagesBytes)
{
    auto image = std::make_shared<core::ImageRawManagedUChar3>(core::Size{5, 3, 1}, core::EColorFormat_RGB);
    // Each pixel stores its own coordinates, so shifted or swapped rows show up in the byte
    // comparison. A row is 5 * 3 = 15 bytes, which is no multiple of 4, so padding between rows
    // would show too.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            *image->pixel(x, y) = core::uchar3{std::uint8_t(x), std::uint8_t(y), 7};
    oal::PixelBuffer buffer;
    buffer.fill(image);
    EXPECT_NE(buffer.bufferId(), 0u);
    EXPECT_EQ(buffer.size(), 45);
    EXPECT_FALSE(buffer.isChanged());
    const void* mapped = buffer.map();
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::memcmp(mapped, image->pixel(0, 0), 45), 0);
    buffer.unmap();
    // The mapped address is no longer valid after unmap, so the buffer must not go on handing it
    // out.
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelBufferGlTest, UnpackStateDescribesTheRowsAndIsUndone)
{
    struct Case {
        const char* name;
        std::int32_t stride;
        GLint rowLength;
    };
    // A row length of 0 makes GL use the width of the uploaded picture; 16 makes it advance 16
    // pixels per row whatever that width is.
    const Case cases[] = {{"packed rows", 0, 0}, {"wider rows", 16, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from 4 so that reading 1 proves beginUnpack set it. Rows of 30 bytes would be
        // read as 32 bytes apart under an alignment of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        oal::PixelImageBuffer buffer;
        buffer.setup(10, 4, 24, c.stride);
        buffer.beginUnpack();
        GLint alignment = 0;
        GLint rowLength = -1;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        EXPECT_EQ(alignment, 1);
        EXPECT_EQ(rowLength, c.rowLength);
        buffer.endUnpack();
        // A row length left at 16 would skew later uploads that expect packed rows.
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        EXPECT_EQ(rowLength, 0);
    }
}

TEST_F(PixelBufferGlTest, GBufferIsNotAvailable)
{
    testsupport::RecordingLog log;
    oal::GBuffer buffer;
    auto image = std::make_shared<core::ImageRawManagedUChar4>(core::Size{4, 3, 1}, core::EColorFormat_RGBA);
    buffer.fill(image);
    EXPECT_FALSE(buffer.uploadsThroughGl());
    EXPECT_TRUE(buffer.isChanged());
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Warning, "./rendering/opengl/pixelbuffer", "GBuffer is not supported"));
    EXPECT_EQ(buffer.map(), nullptr);
    // Called although map gave null, so unmap has to cope with a mapping that never came about.
    buffer.unmap();
}

} // namespace
