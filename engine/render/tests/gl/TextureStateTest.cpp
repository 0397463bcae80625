/*
 * Checks the state a Texture2D keeps on the CPU side and when that state reaches GL. The
 * TextureTest cases only look at the object: formats, size, viewport, properties and the dirty
 * flag. The TextureGlTest cases bind it and ask GL for the outcome. Setters record what is wanted;
 * the first bind after them creates the name and storage and sends the sampling state, which is
 * why many checks come in pairs, before and after a bind.
 */
#include "testsupport/GlTestContext.h"

#include "foundation/image/ImageRawManaged.h"
#include "render/gl/Texture2D.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using testsupport::GlTest;

// Errors about format lookups are expected under the first tag, and the refused image depth under
// the second.
constexpr const char* kTextureTag = "./rendering/opengl/texture";
constexpr const char* kTexture2dTag = "./rendering/opengl/texture2d";

template <typename T>
std::shared_ptr<core::ImageBase> image(std::uint32_t width, std::uint32_t height, core::EColorFormat order)
{
    return std::make_shared<core::ImageRawManaged<T>>(core::Size{width, height, 1}, order, true);
}

GLint boundTexture()
{
    // GL leaves the variable alone when a query fails, so -1 keeps a failed query apart from 0,
    // which means that no texture is bound.
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

// A property the texture has no special handling for, used to see whether setImage carries an
// image's properties over.
struct MarkerProperty : core::PropertyOf<MarkerProperty, int> {
    static std::string propertyName() { return "test.marker"; }
};

TEST(TextureTest, NewTextureIsAnEmptyRgbaImage)
{
    oal::Texture2D texture;
    EXPECT_EQ(texture.pixelType(), core::EPixelType_uchar4);
    EXPECT_EQ(texture.colorFormat(), core::EColorFormat_RGBA);
    EXPECT_EQ(texture.size(), (core::Size{0, 0, 1}));
    EXPECT_EQ(texture.roi(), (core::Rect{0, 0, 0, 0}));
    EXPECT_EQ(texture.textureTarget(), GLenum(GL_TEXTURE_2D));
    EXPECT_EQ(texture.getInternalFormat(), GLenum(GL_RGBA));
    EXPECT_EQ(texture.state().minFilter, GL_NEAREST);
    EXPECT_EQ(texture.state().wrapFilter, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texture.getUnit(), 0);
    EXPECT_EQ(texture.textureId(), 0u) << "no GL work before the first bind";
    EXPECT_EQ(texture.byteCount(), 0u);
    EXPECT_TRUE(texture.isDirty());
    EXPECT_TRUE(texture.storageOnly());
}

// The internal format follows from the bytes per pixel and not from the channel type: float1 has 4
// bytes and is treated like uchar4, while float3 has 12 and matches no format.
TEST(TextureTest, SetImageChoosesTheInternalFormatByDepth)
{
    struct Case {
        const char* name;
        std::shared_ptr<core::ImageBase> image;
        GLenum internalFormat;
        bool wrongDepth;
    };
    const Case cases[] = {
        {"gray", image<core::uchar1>(4, 4, core::EColorFormat_Gray), GL_LUMINANCE, false},
        {"two channels", image<core::uchar2>(4, 4, core::EColorFormat(5)), GL_LUMINANCE_ALPHA, false},
        {"rgb", image<core::uchar3>(4, 4, core::EColorFormat_RGB), GL_RGB, false},
        {"bgra", image<core::uchar4>(4, 4, core::EColorFormat_BGRA), GL_RGBA, false},
        // Float pixels of 4 bytes go as RGBA bytes; 12-byte ones are refused.
        {"float1", image<core::float1>(4, 4, core::EColorFormat_Gray), GL_RGBA, false},
        {"float3", image<core::float3>(4, 4, core::EColorFormat_RGB), GL_LUMINANCE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case, so that an error from an earlier case can't satisfy or spoil
        // the check below.
        testsupport::RecordingLog log;
        oal::Texture2D texture;
        texture.setInternalFormat(GL_LUMINANCE); // what the refused case keeps
        texture.setImage(c.image, false);
        EXPECT_EQ(texture.getInternalFormat(), c.internalFormat);
        EXPECT_EQ(log.has(BaseLogger::ELevel_Error, kTexture2dTag, "Wrong image depth, might not work!"),
            c.wrongDepth);
        // The image part follows the image, whatever the internal format set.
        EXPECT_EQ(texture.pixelType(), c.image->pixelType());
        EXPECT_EQ(texture.colorFormat(), c.image->colorFormat());
        EXPECT_EQ(texture.size(), c.image->size());
        EXPECT_FALSE(texture.storageOnly());
        EXPECT_TRUE(texture.isDirty());
    }
}

// Choosing a format also rewrites the image description, the reverse direction of setImage. Orders
// are compared as plain numbers because 5 is used here without an enumerator.
TEST(TextureTest, InternalFormatSetsThePixelTypeAndOrder)
{
    struct Case {
        GLenum format;
        core::EPixelType pixelType;
        std::int32_t order;
    };
    const Case cases[] = {
        {GL_DEPTH_COMPONENT16, core::EPixelType_float1, 0},
        {GL_RGB, core::EPixelType_uchar3, 1},
        {GL_LUMINANCE, core::EPixelType_uchar1, 0},
        {GL_LUMINANCE_ALPHA, core::EPixelType_uchar2, 5},
        {GL_RGBA, core::EPixelType_uchar4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        oal::Texture2D texture;
        texture.setInternalFormat(c.format);
        EXPECT_EQ(texture.pixelType(), c.pixelType);
        EXPECT_EQ(texture.colorFormat(), c.order);
    }

    testsupport::RecordingLog log;
    oal::Texture2D texture;
    // GL_RGB comes first so that the description differs from the uchar4 RGBA of a new texture.
    // After the unknown format the uchar3 RGB values are still there, yet the new internal format
    // itself is stored.
    texture.setInternalFormat(GL_RGB);
    texture.setInternalFormat(GL_DEPTH_COMPONENT32);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTextureTag, "Unknown internal format"));
    EXPECT_EQ(texture.pixelType(), core::EPixelType_uchar3);
    EXPECT_EQ(texture.colorFormat(), core::EColorFormat_RGB);
    EXPECT_EQ(texture.getInternalFormat(), GLenum(GL_DEPTH_COMPONENT32));
}

// Both lookups take the internal format, also typeFromFormat. Together they give the format and
// type arguments that describe pixel data to GL, so depth formats of different widths share one
// format but differ in type.
TEST(TextureTest, FormatTables)
{
    struct Case {
        GLenum internalFormat;
        GLenum format;
        GLenum type;
    };
    const Case cases[] = {
        {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_FLOAT},
        {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
        {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_FLOAT},
        {GL_BGRA, GL_BGRA, GL_UNSIGNED_BYTE},
        {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE},
        {GL_RGB32F, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_RGBA16F, GL_RGBA, GL_FLOAT},
        {GL_RGBA32F, GL_RGBA, GL_FLOAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.internalFormat);
        EXPECT_EQ(oal::formatFromInternalFormat(c.internalFormat), c.format);
        EXPECT_EQ(oal::typeFromFormat(c.internalFormat), c.type);
    }
    testsupport::RecordingLog log;
    // A sized format that isn't in the table still gets a usable answer, GL_RGBA, along with the
    // logged error.
    EXPECT_EQ(oal::formatFromInternalFormat(GL_RGBA8), GLenum(GL_RGBA));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTextureTag, "Unsupported format!!!"));
}

TEST(TextureTest, ViewportFollowsTheImageAndTheSize)
{
    oal::Texture2D texture;
    texture.setSize(64, 32);
    EXPECT_EQ(texture.roi(), (core::Rect{0, 0, 64, 32}));
    EXPECT_EQ(texture.size(), (core::Size{64, 32, 1}));

    // The owner narrows the viewport; a new image brings its own.
    texture.setRoi(core::Rect{2, 3, 10, 20});
    EXPECT_EQ(texture.roi(), (core::Rect{2, 3, 10, 20}));
    auto source = image<core::uchar4>(40, 30, core::EColorFormat_RGBA);
    source->setRoi(core::Rect{5, 6, 7, 8});
    texture.setImage(source, false);
    EXPECT_EQ(texture.roi(), (core::Rect{5, 6, 7, 8}));
    EXPECT_EQ(texture.size(), (core::Size{40, 30, 1}));

    // A new size drops the image's own region: {5, 6, 7, 8} becomes the full {0, 0, 16, 16}.
    texture.setSize(16, 16);
    EXPECT_EQ(texture.roi(), (core::Rect{0, 0, 16, 16}));
}

TEST(TextureTest, PropertiesAreCopiedOnlyWhenAsked)
{
    auto source = image<core::uchar4>(4, 4, core::EColorFormat_RGBA);
    source->getOrCreate<MarkerProperty>().value = 7;
    for (bool copy : {false, true}) {
        oal::Texture2D texture;
        // The link is set before setImage, so finding none afterwards proves that it was removed
        // and not merely absent. This holds with and without copying, as a stale second plane
        // would belong to the previous image.
        texture.getOrCreate<oal::PropertyUvPointer>().value = std::make_shared<oal::Texture2D>();
        texture.setImage(source, copy);
        const MarkerProperty* marker = texture.findProperty<MarkerProperty>();
        EXPECT_EQ(marker != nullptr, copy);
        if (marker) {
            EXPECT_EQ(marker->value, 7);
        }
        EXPECT_EQ(texture.findProperty<oal::PropertyUvPointer>(), nullptr)
            << "a one-plane image has no second-plane texture";
    }
    EXPECT_EQ(oal::PropertyUvPointer().name(), "core.oal.uv.pointer");
}

TEST(TextureTest, ImageWithoutDepthIsRefusedBeforeAnythingChanges)
{
    // An image whose pixel type, 42, has no known depth. Its own answer of 8 bits per pixel
    // doesn't help: setImage still throws.
    struct OddImage : core::ImageBase {
        OddImage()
            : core::ImageBase(core::EPixelType(42), core::EColorFormat_Gray, core::Size{8, 8, 1})
        {
        }
        std::uint64_t bytesPerLine() const override { return 8; }
        std::uint64_t pixelsPerLine() const override { return 8; }
        std::uint32_t bitsPerPixel() const override { return 8; }
    };
    oal::Texture2D texture;
    texture.setSize(4, 4);
    // Cleared so that a dirty flag seen after the exception could only come from the refused call.
    // Size, pixel type and image are checked for the same reason: a failed setImage must leave the
    // texture as it was.
    texture.setDirty(false);
    EXPECT_THROW(texture.setImage(std::make_shared<OddImage>(), false), core::Exception);
    EXPECT_EQ(texture.size(), (core::Size{4, 4, 1}));
    EXPECT_EQ(texture.pixelType(), core::EPixelType_uchar4);
    EXPECT_FALSE(texture.isDirty());
    EXPECT_FALSE(texture.getImage());
}

class TextureGlTest : public GlTest { };

TEST_F(TextureGlTest, NestedBindsRestoreTheOuterBinding)
{
    // A foreign texture stands for the caller's binding, since restoring name 0 would look the
    // same as simply unbinding.
    GLuint outer = 0;
    glGenTextures(1, &outer);
    glBindTexture(GL_TEXTURE_2D, outer);

    oal::Texture2D texture;
    texture.setSize(4, 4);
    texture.unbind();
    EXPECT_EQ(boundTexture(), GLint(outer)) << "unbind without a saved name changes nothing";

    texture.bind();
    // The first bind saves the outer name and the second saves the texture's own. The first unbind
    // therefore leaves the texture bound, and only the second brings the outer one back, so binds
    // and unbinds have to balance.
    texture.bind();
    EXPECT_EQ(texture.savedBindings(), 2u);
    EXPECT_EQ(boundTexture(), GLint(texture.textureId()));
    texture.unbind();
    EXPECT_EQ(boundTexture(), GLint(texture.textureId()));
    texture.unbind();
    EXPECT_EQ(boundTexture(), GLint(outer));
    EXPECT_FALSE(texture.isBound());
    glDeleteTextures(1, &outer);
}

TEST_F(TextureGlTest, BindingStackIsBounded)
{
    oal::Texture2D texture;
    texture.setSize(4, 4);
    // Fills the stack exactly; one further bind has to throw.
    for (std::size_t i = 0; i < oal::Texture::kBindingStackCapacity; ++i)
        texture.bind();
    try {
        texture.bind();
        FAIL() << "a full stack must refuse";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Texture - cannot push, stack is full");
    }
    // The refused bind must not count as saved. The same number of unbinds as successful binds
    // then empties the stack and ends at the initial binding, 0.
    EXPECT_EQ(texture.savedBindings(), oal::Texture::kBindingStackCapacity);
    for (std::size_t i = 0; i < oal::Texture::kBindingStackCapacity; ++i)
        texture.unbind();
    EXPECT_EQ(boundTexture(), 0);
}

TEST_F(TextureGlTest, SamplingStateIsSentOnlyAfterAChange)
{
    oal::Texture2D texture;
    texture.setSize(4, 4);
    texture.setLinearFilter(true);
    texture.bind();
    EXPECT_FALSE(texture.isStateChanged());
    GLint minFilter = 0;
    GLint wrap = 0;
    // These queries read the texture bound to the active unit, so they must stand between bind and
    // unbind.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);

    // Each setter gets the value the texture already has: linear was sent by the bind above, and
    // unit 0 is the default. The flag compares values, so repeated calls cost no GL traffic.
    texture.setLinearFilter(true);
    texture.setUnit(0);
    texture.setExtraState(0);
    EXPECT_FALSE(texture.isStateChanged()) << "unchanged values send nothing";
    texture.setLinearFilter(false);
    EXPECT_TRUE(texture.isStateChanged());
    texture.unbind();
}

TEST_F(TextureGlTest, BindsOnItsUnit)
{
    oal::Texture2D texture;
    texture.setSize(4, 4);
    texture.setUnit(3);
    texture.bind();
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // Binding leaves the texture's unit active, and boundTexture below asks about that active
    // unit.
    EXPECT_EQ(active, GL_TEXTURE0 + 3);
    EXPECT_EQ(boundTexture(), GLint(texture.textureId()));
    texture.unbind();
    EXPECT_EQ(boundTexture(), 0);
    // The active unit is context state that unbind doesn't put back to 0, so the test resets it
    // for code that expects the first unit.
    glActiveTexture(GL_TEXTURE0);
}

// Storage depends on width, height and bytes per pixel. BGRA in place of RGBA at 8 x 4 keeps it,
// as both have 4 bytes; a width of 9 or a depth of 3 bytes gives it up.
TEST_F(TextureGlTest, StorageIsRemadeOnlyForAnotherGeometry)
{
    struct Case {
        const char* name;
        std::shared_ptr<core::ImageBase> next;
        bool keepsStorage;
    };
    const Case cases[] = {
        {"same size and depth", image<core::uchar4>(8, 4, core::EColorFormat_BGRA), true},
        {"other size", image<core::uchar4>(9, 4, core::EColorFormat_RGBA), false},
        {"other depth", image<core::uchar3>(8, 4, core::EColorFormat_RGB), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oal::Texture2D texture(image<core::uchar4>(8, 4, core::EColorFormat_RGBA));
        // Storage is made lazily, so one bind is needed before there is any to keep or lose.
        texture.bind();
        texture.unbind();
        ASSERT_TRUE(texture.isAllocated());
        texture.setImage(c.next, false);
        // Unfit storage is already given up in setImage, not at the next bind, which then makes it
        // anew in the new size.
        EXPECT_EQ(texture.isAllocated(), c.keepsStorage);
        texture.bind();
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        texture.unbind();
        EXPECT_EQ(width, GLint(c.next->width()));
        EXPECT_TRUE(texture.isAllocated());
        EXPECT_FALSE(texture.isDirty());
    }
}

} // namespace
