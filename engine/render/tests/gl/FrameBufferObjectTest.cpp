/*
 * Exercises oal::FrameBufferObject on a real GL context: saved bindings, completeness, clearing,
 * change tracking, sample counts, the depth renderbuffer, read back and multisample resolve. A
 * typical test attaches a texture, binds, asks GL itself for the state and unbinds. Bindings are
 * kept on a stack per thread, so binds are paired with unbinds. The argument of bind chooses
 * whether the attachments are cleared, and that clear writes white with zero alpha, which explains
 * many of the expected pixels.
 */
#include "ShaderRenderTarget.h"

#include "render/gl/FrameBufferObject.h"
#include "render/gl/GlErrors.h"
#include "render/gl/OpenglContext.h"
#include "render/gl/Texture2D.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using gltest::Rgba;
using testsupport::GlTest;

// Log tag of the frame buffer object; the log checks match it together with level and text.
const char* const kTag = "./rendering/opengl/fbo";

// Asks GL and not the object, so the tests see the real binding. If the query wrote nothing, -1
// would remain, which is no framebuffer's name.
GLint boundFramebuffer()
{
    GLint name = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

// Gives the texture a size but no pixels, which is enough for a colour attachment.
std::shared_ptr<oal::Texture2D> storageTexture(std::uint32_t width, std::uint32_t height)
{
    auto texture = std::make_shared<oal::Texture2D>();
    texture->setSize(width, height);
    return texture;
}

class FrameBufferObjectTest : public GlTest { };

TEST_F(FrameBufferObjectTest, NestedBindsRestoreTheBindingsInReverseOrder)
{
    oal::FrameBufferObject a;
    oal::FrameBufferObject b;
    a.attach(0, storageTexture(4, 4));
    b.attach(0, storageTexture(4, 4));
    // A renderbuffer of the test's own is bound before the first bind, because the unbinds must
    // bring back this binding too and not just the framebuffer.
    GLuint outerRenderbuffer = 0;
    glGenRenderbuffers(1, &outerRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, outerRenderbuffer);
    const GLint outer = boundFramebuffer();

    ASSERT_TRUE(a.bind(false));
    EXPECT_EQ(boundFramebuffer(), GLint(a.id()));
    ASSERT_TRUE(b.bind(false));
    EXPECT_EQ(boundFramebuffer(), GLint(b.id()));
    EXPECT_EQ(oal::FrameBufferObject::bindingDepth(), 2u);
    // b goes first: an unbind restores what its own bind found, so the order has to mirror the
    // binds.
    b.unbind();
    EXPECT_EQ(boundFramebuffer(), GLint(a.id()));
    a.unbind();
    EXPECT_EQ(boundFramebuffer(), outer);
    GLint renderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    EXPECT_EQ(GLuint(renderbuffer), outerRenderbuffer);
    EXPECT_EQ(oal::FrameBufferObject::bindingDepth(), 0u);
    glDeleteRenderbuffers(1, &outerRenderbuffer);
}

// With a capacity of N the loop makes N + 2 binds. The first N are saved and the last two are only
// reported, so the depth stays at N and the log holds the same error twice.
TEST_F(FrameBufferObjectTest, BindsPastTheStackLimitAreReportedAndDoNotUnbalanceIt)
{
    testsupport::RecordingLog log;
    const GLint outer = boundFramebuffer();
    // The vector moves only the pointers when it grows, so the objects that are already bound stay
    // where they are.
    std::vector<std::unique_ptr<oal::FrameBufferObject>> levels;
    for (std::size_t i = 0; i < oal::FrameBufferObject::kBindingStackCapacity + 2; ++i) {
        levels.push_back(std::make_unique<oal::FrameBufferObject>());
        levels.back()->attach(0, storageTexture(1, 1));
        // The result is left unchecked, as the last two binds go past the limit; the depth and the
        // log are judged after the loop.
        levels.back()->bind(false);
    }
    EXPECT_EQ(oal::FrameBufferObject::bindingDepth(), oal::FrameBufferObject::kBindingStackCapacity);
    EXPECT_EQ(log.errors(), (std::vector<std::string>(2, "FrameBufferObject - cannot push, stack is full")));
    // The levels that were saved are restored by their own unbinds.
    levels.back()->unbind();
    levels[levels.size() - 2]->unbind();
    // Index size - 3 is the topmost level that was saved. The two unbinds before it must take
    // nothing off the stack, so that this one brings back the level below, size - 4.
    levels[levels.size() - 3]->unbind();
    EXPECT_EQ(boundFramebuffer(), GLint(levels[levels.size() - 4]->id()));
    // The condition compares before it decrements: the first round handles size - 4, the last one
    // level 0, and the unsigned index is not used after it wraps.
    for (std::size_t i = levels.size() - 3; i-- > 0;)
        levels[i]->unbind();
    EXPECT_EQ(boundFramebuffer(), outer);
    EXPECT_EQ(oal::FrameBufferObject::bindingDepth(), 0u);
}

TEST_F(FrameBufferObjectTest, CompletenessFollowsTheAttachments)
{
    oal::FrameBufferObject empty;
    // False speaks of completeness here. The status is read while the object is still bound, and
    // the unbind follows as after a successful bind.
    EXPECT_FALSE(empty.bind(false));
    EXPECT_EQ(empty.status(), GLenum(GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT));
    empty.unbind();

    oal::FrameBufferObject fbo;
    fbo.attach(0, storageTexture(8, 4));
    EXPECT_TRUE(fbo.bind(false));
    EXPECT_EQ(fbo.status(), GLenum(GL_FRAMEBUFFER_COMPLETE));
    fbo.unbind();

    // Removing the only attachment takes it off the GL frame buffer as well.
    fbo.attach(0, nullptr);
    // The change is noted at once, and the next bind then finds nothing attached.
    EXPECT_TRUE(fbo.isChanged());
    EXPECT_FALSE(fbo.bind(false));
    fbo.unbind();
}

TEST_F(FrameBufferObjectTest, ClearFillsTheColourWithWhiteAndNoAlphaAndKeepsTheClearColour)
{
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    gltest::RenderTarget target(3, 2);
    // The empty callback draws nothing, so the pixels show the clear alone.
    target.render([] {});
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target.pixel(x, y), (Rgba{255, 255, 255, 0}));
    }
    // checkGlState rejects a clear colour other than zero, so this proves that the white used for
    // clearing did not stay behind in the GL state.
    EXPECT_TRUE(oal::checkGlState());

    // With depth the depth buffer is cleared too.
    auto color = storageTexture(2, 2);
    auto depth = std::make_shared<oal::Texture2D>();
    depth->setSize(2, 2);
    depth->setInternalFormat(GL_DEPTH_COMPONENT);
    oal::FrameBufferObject fbo;
    fbo.attach(0, color);
    fbo.setDepthTexture(depth);
    ASSERT_TRUE(fbo.bind(false));
    // Fills both buffers with values that the clearing bind has to replace, depth 0.25 and a grey
    // of 0.2. The clear values go back to 1.0 and zero before that bind, so 0.25 read later could
    // only mean that the depth was not cleared.
    glClearDepth(0.25);
    glClearColor(0.2f, 0.2f, 0.2f, 0.2f);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glClearDepth(1.0);
    glClearColor(0, 0, 0, 0);
    fbo.unbind();
    ASSERT_TRUE(fbo.bind(true));
    // Lies outside the depth range, so a read that wrote nothing cannot pass.
    GLfloat value = -1;
    glReadPixels(1, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
    GLubyte rgba[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    fbo.unbind();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ((Rgba{rgba[0], rgba[1], rgba[2], rgba[3]}), (Rgba{255, 255, 255, 0}));
    EXPECT_TRUE(oal::checkGlState());
}

TEST_F(FrameBufferObjectTest, OnlyAnotherTextureMarksTheAttachmentsChanged)
{
    auto first = storageTexture(2, 2);
    auto second = storageTexture(2, 2);
    oal::FrameBufferObject fbo;
    fbo.attach(0, first);
    ASSERT_TRUE(fbo.bind(false));
    fbo.unbind();
    EXPECT_FALSE(fbo.isChanged());

    fbo.attach(0, first);
    EXPECT_FALSE(fbo.isChanged());
    fbo.attach(0, second);
    EXPECT_TRUE(fbo.isChanged());
    ASSERT_TRUE(fbo.bind(false));
    GLint attached = 0;
    // The query works on the framebuffer bound to GL_FRAMEBUFFER, so it has to run before the
    // unbind.
    glGetFramebufferAttachmentParameteriv(
        GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    fbo.unbind();
    EXPECT_EQ(GLuint(attached), second->textureId());

    // A new depth texture is attached too, not only a switch of depth.
    auto depthA = std::make_shared<oal::Texture2D>();
    depthA->setSize(2, 2);
    depthA->setInternalFormat(GL_DEPTH_COMPONENT);
    auto depthB = std::make_shared<oal::Texture2D>();
    depthB->setSize(2, 2);
    depthB->setInternalFormat(GL_DEPTH_COMPONENT);
    fbo.setDepthTexture(depthA);
    ASSERT_TRUE(fbo.bind(false));
    fbo.unbind();
    fbo.setDepthTexture(depthB);
    EXPECT_TRUE(fbo.isChanged());
    ASSERT_TRUE(fbo.bind(false));
    glGetFramebufferAttachmentParameteriv(
        GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    fbo.unbind();
    EXPECT_EQ(GLuint(attached), depthB->textureId());
}

TEST_F(FrameBufferObjectTest, SampleCountsOutsideTheListAreRefused)
{
    oal::FrameBufferObject fbo;
    // 0 and 1 are refused like the counts between the listed ones, and 32 is beyond the largest. A
    // refused call leaves the stored count at 0.
    for (std::uint32_t samples : {0u, 1u, 3u, 5u, 32u}) {
        EXPECT_FALSE(fbo.setSamples(samples)) << samples;
        EXPECT_EQ(fbo.samples(), 0u);
    }
    // Without multisample support the listed counts are refused too, so the expected result is the
    // support flag itself.
    for (std::uint32_t samples : {2u, 4u, 8u, 16u})
        EXPECT_EQ(fbo.setSamples(samples), fbo.isMultisampleSupported()) << samples;
}

TEST_F(FrameBufferObjectTest, DepthWithoutATextureGetsARenderbufferOfTheAttachmentSize)
{
    oal::FrameBufferObject fbo;
    fbo.setDepthBuffer(true);
    // There is no colour attachment to take a size from yet. The test asks only that a
    // renderbuffer exists afterwards and leaves the result of the bind open.
    fbo.bind(false);
    fbo.unbind();
    ASSERT_TRUE(fbo.hasDepthRenderbuffer());

    // With a colour attachment it takes the attachment's size; switched off it goes.
    fbo.attach(0, storageTexture(6, 5));
    EXPECT_TRUE(fbo.bind(true));
    GLint depthName = 0;
    glGetFramebufferAttachmentParameteriv(
        GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depthName);
    GLint width = 0;
    GLint height = 0;
    // The size queries work on the bound renderbuffer. This binding needs no undoing here, since
    // the unbind restores the renderbuffer that was bound before.
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(depthName));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    fbo.unbind();
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 5);

    fbo.setDepthBuffer(false);
    EXPECT_TRUE(fbo.bind(false));
    fbo.unbind();
    EXPECT_FALSE(fbo.hasDepthRenderbuffer());
}

TEST_F(FrameBufferObjectTest, ImagesAreReadBackAsRgbaOrTheirRedBytes)
{
    gltest::RenderTarget target(4, 2);
    target.render([] {
        // The scissor limits the clear to pixel (1, 0), so its neighbours keep the white of the
        // target. Scissor and clear colour are put back, as they would otherwise affect later
        // clears.
        glEnable(GL_SCISSOR_TEST);
        glScissor(1, 0, 1, 1);
        glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        glDisable(GL_SCISSOR_TEST);
    });

    // The channel count decides the image type: 4 gives UChar4 and 1 gives UChar1. With another
    // type the cast yields null and the assertion ends the test.
    const auto rgba = std::dynamic_pointer_cast<core::ImageRawManagedUChar4>(target.fbo().getImage(4, 2, 4));
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->colorFormat(), core::EColorFormat_RGBA);
    const core::uchar4 written = *rgba->pixel(1, 0);
    // The clear colour times 255: 0.2, 0.4, 0.6 and 0.8 give exactly 51, 102, 153 and 204.
    EXPECT_EQ((Rgba{written.x, written.y, written.z, written.w}), (Rgba{51, 102, 153, 204}));

    // Reads 3 x 1 pixels starting at (1, 0). Pixel 0 of the image is therefore the scissored one
    // with red 51, and pixel 1 is its white neighbour with 255.
    const auto red
        = std::dynamic_pointer_cast<core::ImageRawManagedUChar1>(target.fbo().getImage(3, 1, 1, 1, 0));
    ASSERT_TRUE(red);
    EXPECT_EQ(red->width(), 3u);
    EXPECT_EQ(red->pixel(0, 0)->x, 51);
    EXPECT_EQ(red->pixel(1, 0)->x, 255);

    struct Refused {
        int width, height, channels;
        const char* message;
    };
    // A row breaks one rule only: either the channel count with a good rectangle, or a zero or
    // negative side with a good channel count. The message thus shows which check refused it.
    const Refused refused[] = {{2, 2, 2, "2 channels not supported yet"},
        {2, 2, 3, "3 channels not supported yet"}, {2, 2, 5, "Unknown number of channels"},
        {0, 2, 4, "Cannot read an empty rectangle"}, {2, -1, 1, "Cannot read an empty rectangle"}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.message);
        // A new log for each row, so a message from an earlier row cannot satisfy this one.
        testsupport::RecordingLog log;
        EXPECT_FALSE(target.fbo().getImage(r.width, r.height, r.channels));
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, r.message));
    }
    // Neither the reads that succeeded nor the refused ones may leave a binding on the stack.
    EXPECT_EQ(oal::FrameBufferObject::bindingDepth(), 0u);
}

TEST_F(FrameBufferObjectTest, MultisampledDrawingIsResolvedIntoTheTexture)
{
    oal::FrameBufferObject fbo;
    // Without multisampling there is nothing to resolve, so the test settles for the refusal.
    if (!fbo.isMultisampleSupported()) {
        EXPECT_FALSE(fbo.setSamples(4));
        return;
    }
    auto texture = storageTexture(4, 4);
    fbo.attach(0, texture);
    ASSERT_TRUE(fbo.setSamples(4));
    ASSERT_TRUE(fbo.bind(true));
    glEnable(GL_SCISSOR_TEST);
    // Covers columns 2 and 3 over the full height. Columns 0 and 1 keep the white from bind(true),
    // so both halves can be told apart after the resolve.
    glScissor(2, 0, 2, 4);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glDisable(GL_SCISSOR_TEST);
    fbo.unbind();

    // A second object without samples reads the same texture, so the check shows what arrived in
    // the texture itself and does not depend on the drawing object's read.
    oal::FrameBufferObject reader;
    reader.attach(0, texture);
    const auto resolved = std::dynamic_pointer_cast<core::ImageRawManagedUChar4>(reader.getImage(4, 1, 4));
    ASSERT_TRUE(resolved);
    const core::uchar4 left = *resolved->pixel(0, 0);
    const core::uchar4 right = *resolved->pixel(3, 0);
    EXPECT_EQ((Rgba{left.x, left.y, left.z, left.w}), (Rgba{255, 255, 255, 0}));
    EXPECT_EQ((Rgba{right.x, right.y, right.z, right.w}), (Rgba{0, 255, 0, 255}));

    // The object's own read goes through the resolved pixels as well.
    const auto own = std::dynamic_pointer_cast<core::ImageRawManagedUChar4>(fbo.getImage(1, 1, 4, 3, 3));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->pixel(0, 0)->y, 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // More samples than the GL offers are lowered to its maximum.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A GL that offers 16 samples or more has nothing to lower, so the case is left out there.
    if (maxSamples < 16) {
        testsupport::RecordingLog log;
        oal::FrameBufferObject many;
        many.attach(0, storageTexture(2, 2));
        // 16 is on the list and is accepted; the lowered count is looked at after the bind.
        ASSERT_TRUE(many.setSamples(16));
        EXPECT_TRUE(many.bind(false));
        many.unbind();
        EXPECT_EQ(many.samples(), std::uint32_t(maxSamples));
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag,
            "Specified number of MSAA samples exceeds possible maximum: 16 vs "
                + std::to_string(maxSamples)));
    }
}

TEST_F(FrameBufferObjectTest, EachThreadKeepsItsOwnBindings)
{
    oal::FrameBufferObject outer;
    outer.attach(0, storageTexture(2, 2));
    ASSERT_TRUE(outer.bind(false));

    // Another thread with a context of its own binds and unbinds meanwhile.
    bool complete = false;
    // Neither this value nor the false above passes the checks below, so a worker that stopped
    // early is noticed.
    std::size_t depthThere = 99;
    std::thread worker([&] {
        oal::OpenglContext context(false);
        // A failed assertion leaves only the lambda; the test goes on to the join and the checks
        // after it.
        ASSERT_TRUE(context.create());
        {
            // The inner scope ends the object's life while its context still exists, as its GL
            // names can only be deleted there.
            oal::FrameBufferObject inner;
            inner.attach(0, storageTexture(2, 2));
            complete = inner.bind(false);
            depthThere = oal::FrameBufferObject::bindingDepth();
            inner.unbind();
        }
        context.destroy();
    });
    worker.join();
    EXPECT_TRUE(complete);
    EXPECT_EQ(depthThere, 1u);
    // Each thread counts its own bind alone: 1 there and 1 here, where a shared stack would have
    // shown 2 to the worker.
    EXPECT_EQ(oal::FrameBufferObject::bindingDepth(), 1u);
    EXPECT_EQ(boundFramebuffer(), GLint(outer.id()));
    outer.unbind();
    EXPECT_EQ(boundFramebuffer(), 0);
}

} // namespace
