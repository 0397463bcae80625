/*
 * Uploads known byte patterns to textures, downloads them and compares the bytes, mostly once from
 * image memory and once through a pixel buffer. Binding does the upload, and download puts the
 * pixels read back into the texture's image, so a test that compares with the source has to keep
 * its own pointer to it. Row layout is the main risk: GL assumes row starts aligned to 4 bytes
 * unless told otherwise, and an image may have gaps between rows.
 */
#include "testsupport/GlTestContext.h"

#include "foundation/image/ImageRawManaged.h"
#include "foundation/image/ImageRawRef.h"
#include "render/gl/PixelBuffer.h"
#include "render/gl/Texture2D.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::GlTest;

// Fills an image with bytes that depend on column, row and seed, so that shifted or swapped rows
// show up. With seed 3, byte 1 of row 1 is 7 + 13 + 3 = 23. Within a row the values repeat only
// after 256 bytes.
template <typename T>
std::shared_ptr<core::ImageRawManaged<T>> patternImage(
    std::uint32_t width, std::uint32_t height, core::EColorFormat order, int seed)
{
    auto image = std::make_shared<core::ImageRawManaged<T>>(core::Size{width, height, 1}, order);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Asks for the start of each row instead of counting on from the first, so padding between
        // rows isn't written.
        auto* row = reinterpret_cast<std::uint8_t*>(image->pixel(0, int(y)));
        for (std::uint32_t i = 0; i < width * sizeof(T); ++i)
            row[i] = std::uint8_t((i * 7 + y * 13 + seed) & 0xff);
    }
    return image;
}

// The bytes of each row, without any padding between rows.
std::vector<std::uint8_t> rowBytes(core::ImageBase& image)
{
    std::vector<std::uint8_t> bytes;
    // Pixel bytes only: 11 RGB pixels give 33, even where the image keeps its rows 36 bytes apart.
    const std::uint64_t rowLength = std::uint64_t(image.width()) * image.depth();
    for (std::uint32_t y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = nullptr;
        switch (image.pixelType()) {
        case core::EPixelType_uchar1:
            // The cast goes to the common Image type, so it fits images that own their pixels as
            // well as views. A pixel type that doesn't match the real class would throw
            // std::bad_cast.
            row = reinterpret_cast<const std::uint8_t*>(
                dynamic_cast<core::Image<core::uchar1>&>(image).pixel(0, int(y)));
            break;
        case core::EPixelType_uchar3:
            row = reinterpret_cast<const std::uint8_t*>(
                dynamic_cast<core::Image<core::uchar3>&>(image).pixel(0, int(y)));
            break;
        case core::EPixelType_uchar4:
            row = reinterpret_cast<const std::uint8_t*>(
                dynamic_cast<core::Image<core::uchar4>&>(image).pixel(0, int(y)));
            break;
        default:
            // ADD_FAILURE doesn't leave the function, so the return is needed to keep a null row
            // from being read.
            ADD_FAILURE() << "unexpected pixel type " << image.pixelType();
            return bytes;
        }
        bytes.insert(bytes.end(), row, row + rowLength);
    }
    return bytes;
}

struct TransferCase {
    const char* name;
    core::EPixelType pixelType;
    std::uint32_t width;
    std::uint32_t height;
    bool usePixelBuffer;
};

// Other pixel types than uchar1 and uchar3 fall through to RGBA bytes. Two seeds give different
// content for the same geometry.
std::shared_ptr<core::ImageBase> makePattern(const TransferCase& c, int seed)
{
    switch (c.pixelType) {
    case core::EPixelType_uchar1:
        return patternImage<core::uchar1>(c.width, c.height, core::EColorFormat_Gray, seed);
    case core::EPixelType_uchar3:
        return patternImage<core::uchar3>(c.width, c.height, core::EColorFormat_RGB, seed);
    default:
        return patternImage<core::uchar4>(c.width, c.height, core::EColorFormat_RGBA, seed);
    }
}

class TextureTransferTest : public GlTest { };

TEST_F(TextureTransferTest, UploadThenDownloadReturnsThePixels)
{
    // Odd widths make rows that are no multiple of 4 bytes for gray and RGB.
    const TransferCase cases[] = {
        {"rgba", core::EPixelType_uchar4, 64, 48, false},
        {"rgba through pixel buffer", core::EPixelType_uchar4, 64, 48, true},
        {"gray odd width", core::EPixelType_uchar1, 13, 7, false},
        {"gray odd width through pixel buffer", core::EPixelType_uchar1, 13, 7, true},
        {"rgb odd width", core::EPixelType_uchar3, 11, 5, false},
        {"rgb odd width through pixel buffer", core::EPixelType_uchar3, 11, 5, true},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the texture, so that errors from setup, upload and download are all
        // recorded.
        testsupport::RecordingLog log;
        std::shared_ptr<core::ImageBase> source = makePattern(c, 3);
        auto texture = std::make_shared<oal::Texture2D>();
        // Chosen before the first bind, because the bind does the upload.
        texture->setUsePixelBuffer(c.usePixelBuffer);
        texture->setImage(source, true);
        texture->bind();
        texture->unbind();

        texture->download();
        const std::shared_ptr<core::ImageBase>& result = texture->getImage();
        ASSERT_TRUE(result);
        // Download must deliver a new image. If it left the source in place, the comparisons below
        // would compare the source with itself and pass.
        ASSERT_NE(result, source);
        EXPECT_EQ(result->pixelType(), source->pixelType());
        EXPECT_EQ(result->colorFormat(), source->colorFormat());
        EXPECT_EQ(result->size(), source->size());
        EXPECT_EQ(rowBytes(*result), rowBytes(*source));
        for (const std::string& error : log.errors())
            ADD_FAILURE() << error;
    }
}

TEST_F(TextureTransferTest, SecondUploadOfSameGeometryReplacesTheContent)
{
    for (bool usePixelBuffer : {false, true}) {
        SCOPED_TRACE(usePixelBuffer ? "pixel buffer" : "image memory");
        const TransferCase c{"", core::EPixelType_uchar4, 16, 8, usePixelBuffer};
        auto texture = std::make_shared<oal::Texture2D>();
        texture->setUsePixelBuffer(usePixelBuffer);
        texture->setImage(makePattern(c, 1), false);
        texture->bind();
        texture->unbind();
        EXPECT_TRUE(texture->isAllocated());

        // Seeds 1 and 99 differ by 98, so every byte changes and leftovers of the first upload
        // can't go unnoticed.
        std::shared_ptr<core::ImageBase> second = makePattern(c, 99);
        texture->setImage(second, false);
        EXPECT_TRUE(texture->isAllocated()) << "same size and depth keep the storage";
        texture->bind();
        texture->unbind();
        texture->download();
        EXPECT_EQ(rowBytes(*texture->getImage()), rowBytes(*second));
    }
}

TEST_F(TextureTransferTest, RowsWithGapsUploadAsTheirPixelsOnly)
{
    // Views on the left and on the right part of a wider image: rows are
    // further apart than their width, and the right view's last row ends
    // where the image's memory ends.
    const TransferCase wide{"", core::EPixelType_uchar4, 20, 6, false};
    // Must outlive the views below, which are built from a bare pointer into its pixels.
    std::shared_ptr<core::ImageBase> backing = makePattern(wide, 5);
    auto& backingImage = dynamic_cast<core::Image<core::uchar4>&>(*backing);
    for (const auto& [usePixelBuffer, left] : {std::pair{false, 0}, {true, 0}, {false, 8}, {true, 8}}) {
        SCOPED_TRACE(
            std::string(usePixelBuffer ? "pixel buffer" : "image memory") + ", left " + std::to_string(left));
        // Each view row has 48 bytes, while rows start at least 80 apart. The right view begins 8
        // pixels, or 32 bytes, into the row, so copying six full row distances from there would
        // run 32 bytes past the end. The last row may only be read for its own 48 bytes.
        auto view = std::make_shared<core::ImageRawRefUChar4>(backingImage.pixel(left, 0),
            core::Size{12, 6, 1}, backingImage.bytesPerLine(), core::EColorFormat_RGBA);
        auto texture = std::make_shared<oal::Texture2D>(view);
        texture->setUsePixelBuffer(usePixelBuffer);
        texture->bind();
        texture->unbind();
        texture->download();
        EXPECT_EQ(rowBytes(*texture->getImage()), rowBytes(*view));
    }
}

TEST_F(TextureTransferTest, DownloadPicksTheImageKindOfTheFormat)
{
    struct Case {
        const char* name;
        GLenum internalFormat;
        core::EPixelType pixelType;
        core::EColorFormat order;
    };
    const Case cases[] = {
        {"rgba bytes", GL_RGBA, core::EPixelType_uchar4, core::EColorFormat_RGBA},
        {"depth", GL_DEPTH_COMPONENT, core::EPixelType_float1, core::EColorFormat_Gray},
        {"rgba floats", GL_RGBA32F, core::EPixelType_float4, core::EColorFormat_RGBA},
        {"rgb bytes", GL_RGB, core::EPixelType_uchar3, core::EColorFormat_RGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingLog log;
        auto texture = std::make_shared<oal::Texture2D>();
        texture->setSize(640, 480);
        // Set after the size and before any bind; download then has to make the storage itself, in
        // this format.
        texture->setInternalFormat(c.internalFormat);
        // A negative width and height ask for the whole texture, here 640 x 480.
        texture->download(-1, -1, 0, 0);
        ASSERT_TRUE(texture->getImage());
        EXPECT_EQ(texture->getImage()->pixelType(), c.pixelType);
        EXPECT_EQ(texture->getImage()->colorFormat(), c.order);
        EXPECT_EQ(texture->getImage()->size(), (core::Size{640, 480, 1}));
        EXPECT_FALSE(log.contains("glError"));
    }
}

TEST_F(TextureTransferTest, DownloadOfARectangle)
{
    const TransferCase c{"", core::EPixelType_uchar4, 8, 8, false};
    std::shared_ptr<core::ImageBase> source = makePattern(c, 11);
    auto texture = std::make_shared<oal::Texture2D>(source);
    // The arguments are width, height, x and y. Result pixel (0, 0) is source pixel (4, 5), and
    // (2, 1) is (6, 6). The texture wasn't bound before, so download also has to upload the source
    // first.
    texture->download(3, 2, 4, 5);
    const auto& result = texture->getImage();
    ASSERT_EQ(result->size(), (core::Size{3, 2, 1}));
    auto& sourcePixels = dynamic_cast<core::Image<core::uchar4>&>(*source);
    auto& resultPixels = dynamic_cast<core::Image<core::uchar4>&>(*result);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(resultPixels.pixel(0, y), sourcePixels.pixel(4, 5 + y), 3 * 4), 0)
            << "row " << y;
}

// Two ways to be refused: 16-bit depth has the type unsigned short, which download doesn't read,
// and GL_RED has a readable type but no matching image kind. Both must log the reason, create no
// image and put the binding back.
TEST_F(TextureTransferTest, UnreadableFormatsKeepTheImageAndBinding)
{
    struct Case {
        const char* name;
        GLenum internalFormat;
        const char* message;
    };
    const Case cases[] = {
        {"16-bit depth", GL_DEPTH_COMPONENT16,
            "Cannot download texture - internal type is neither float nor unsigned byte"},
        {"red bytes", GL_RED, "Cannot download texture - format unknown, type = unsigned byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingLog log;
        auto texture = std::make_shared<oal::Texture2D>();
        texture->setSize(8, 8);
        texture->setInternalFormat(c.internalFormat);
        GLint before = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
        texture->download();
        EXPECT_FALSE(texture->getImage());
        GLint after = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
        EXPECT_EQ(after, before);
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./rendering/opengl/texture2d", c.message));
    }
}

TEST_F(TextureTransferTest, DownloadNeedsASharedOwner)
{
    const TransferCase c{"", core::EPixelType_uchar4, 4, 4, false};
    std::shared_ptr<core::ImageBase> source = makePattern(c, 2);
    // On the stack on purpose: no shared_ptr owns it, so taking a shared pointer to itself throws
    // std::bad_weak_ptr. This is why the other download tests use make_shared.
    oal::Texture2D texture(source);
    GLint before = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
    EXPECT_THROW(texture.download(), std::bad_weak_ptr);
    // Starts at another value than before, so two failed queries can't pass as equal.
    GLint after = -2;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
    EXPECT_EQ(after, before) << "left unbound";
    EXPECT_EQ(texture.savedBindings(), 0u);
    EXPECT_EQ(texture.getImage(), source);
}

TEST_F(TextureTransferTest, StorageOnlyTextureGetsStorageWithoutData)
{
    // A render target: no source image, storage of the given size; with the
    // pixel-buffer option the storage is sized through a pixel buffer.
    for (bool usePixelBuffer : {false, true}) {
        SCOPED_TRACE(usePixelBuffer ? "pixel buffer" : "plain");
        testsupport::RecordingLog log;
        oal::Texture2D texture;
        texture.setUsePixelBuffer(usePixelBuffer);
        texture.setStorageOnly(true);
        texture.setDirty(true);
        texture.setSize(64, 32);
        // The bind allocates the storage although there is no image to upload.
        texture.bind();
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        texture.unbind();
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 32);
        EXPECT_TRUE(texture.isAllocated());
        EXPECT_EQ(texture.pixelBuffer() != nullptr, usePixelBuffer) << "nothing to stage without the option";
        if (texture.pixelBuffer()) {
            // The buffer has to hold the full content: 64 * 32 pixels of 4 bytes, 8192 in all.
            EXPECT_EQ(texture.pixelBuffer()->size(), 64 * 32 * 4);
        }
        GLint unpackBuffer = -1;
        // While an unpack buffer is bound, GL takes the data pointer of an upload as an offset
        // into that buffer, so a leftover binding would break later uploads from image memory.
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
        EXPECT_EQ(unpackBuffer, 0) << "no buffer left bound for later uploads";
        EXPECT_FALSE(log.contains("glError"));
    }
}

} // namespace
