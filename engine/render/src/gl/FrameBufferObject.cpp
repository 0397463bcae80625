/*
 * Renders into textures through a GL framebuffer, with optional depth and optional multisampling.
 * The setters only record what is wanted and raise m_changed; the next bind() does the GL work, so
 * attachments are rebuilt there and not at the setter call. With multisampling, drawing goes to a
 * second framebuffer made of renderbuffers, and unbind() copies the result into the textures.
 * bind() and unbind() come in pairs around a per-thread stack that restores the caller's bindings,
 * which lets several objects nest.
 */
#include "render/gl/FrameBufferObject.h"

#include "render/gl/Extensions.h"
#include "render/gl/GlErrors.h"
#include "render/gl/Texture.h"

#include "foundation/image/ImageRawManaged.h"
#include "foundation/logging/BaseLogger.h"

#include <vector>

namespace oal {

namespace {

const char* const kTag = "./rendering/opengl/fbo";

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// The bindings saved by nested binds of all frame buffer objects on this
// thread. Bindings belong to the context current on a thread, and the engine
// renders on more than one (the preprocessing stage's context and the views'),
// so each thread keeps its own stack. Levels beyond the capacity are only
// counted, so that their unbinds do not pop the levels of the binds around them.
struct BindingStack {
    std::vector<GLint> framebuffers;
    std::vector<GLint> renderbuffers;
    std::size_t overflowed = 0;
};

BindingStack& bindingStack()
{
    thread_local BindingStack stack;
    return stack;
}

// Lets a texture apply its pending changes before its target, id and size are read for an
// attachment.
void updateIfPending(Texture& texture)
{
    if (texture.isDirty() || texture.isStateChanged())
        texture.update();
}

} // namespace

FrameBufferObject::FrameBufferObject() = default;

// An id of 0 means the object was never generated, so an instance that was never bound makes no GL
// call here. Otherwise the context that made the framebuffers must be current, since framebuffer
// names are not shared between contexts.
FrameBufferObject::~FrameBufferObject()
{
    if (m_framebufferId != 0)
        QP_GL_CHECK(glDeleteFramebuffers(1, &m_framebufferId));
    if (m_msaaFramebufferId != 0)
        QP_GL_CHECK(glDeleteFramebuffers(1, &m_msaaFramebufferId));
    if (m_depthRenderbuffer != 0)
        QP_GL_CHECK(glDeleteRenderbuffers(1, &m_depthRenderbuffer));
    if (m_msaaColorRenderbuffer != 0)
        QP_GL_CHECK(glDeleteRenderbuffers(1, &m_msaaColorRenderbuffer));
}

// Empties the GL error queue and logs each error under the step just done. It has to follow the
// step directly, or errors of later calls are put down to the wrong one.
void FrameBufferObject::checkStep(const char* step)
{
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        logger().logError(kTag, "After %s() glError (0x%x)\n", step, error);
        m_status = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    }
}

void FrameBufferObject::pushBinding()
{
    BindingStack& stack = bindingStack();
    if (stack.framebuffers.size() >= kBindingStackCapacity) {
        logger().logError(kTag, "FrameBufferObject - cannot push, stack is full");
        // With the stack full, two more binds bring the count to 2. Their two unbinds take it back
        // to 0 without touching GL, and the third unbind pops the top saved level.
        ++stack.overflowed;
        return;
    }
    GLint framebuffer = 0;
    GLint renderbuffer = 0;
    QP_GL_CHECK(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer));
    QP_GL_CHECK(glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer));
    stack.framebuffers.push_back(framebuffer);
    stack.renderbuffers.push_back(renderbuffer);
}

void FrameBufferObject::popBinding()
{
    BindingStack& stack = bindingStack();
    if (stack.overflowed > 0) {
        --stack.overflowed;
        return;
    }
    // An unbind without a matching bind ends here and leaves the current bindings alone.
    if (stack.framebuffers.empty())
        return;
    const GLint framebuffer = stack.framebuffers.back();
    const GLint renderbuffer = stack.renderbuffers.back();
    stack.framebuffers.pop_back();
    stack.renderbuffers.pop_back();
    // GL_FRAMEBUFFER sets the draw and the read binding together, which also undoes the split that
    // resolveMultisampling() makes.
    QP_GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer)));
    QP_GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer)));
}

std::size_t FrameBufferObject::bindingDepth()
{
    return bindingStack().framebuffers.size();
}

// The sample count is tested first, so a plain frame buffer does not trigger the loading of the
// extensions.
bool FrameBufferObject::multisampling() const
{
    return m_samples > 0 && isMultisampleSupported();
}

// Expects m_framebufferId to be bound. Width and height come back as those of the last 2D texture
// visited and keep the caller's values when there is none; attachDepth() and
// buildMultisampleTarget() size their storage by them.
void FrameBufferObject::attachColors(GLint& width, GLint& height)
{
    // Indices whose texture was removed since the last build.
    for (std::int32_t index : m_attachedIndices) {
        if (m_colorAttachments.count(index) == 0)
            glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + index), GL_TEXTURE_2D, 0, 0);
    }
    m_attachedIndices.clear();

    for (const auto& attachment : m_colorAttachments) {
        Texture& texture = *attachment.second;
        updateIfPending(texture);
        if (texture.textureTarget() == GL_TEXTURE_2D) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + attachment.first),
                GL_TEXTURE_2D, texture.textureId(), 0);
            // Remembered so that the next rebuild can detach this index if its texture has been
            // removed by then.
            m_attachedIndices.insert(attachment.first);
            width = GLint(texture.width());
            height = GLint(texture.height());
        } else {
            logger().logError(kTag, "FrameBufferObject::bind() - only TEXTURE_2D is currently supported");
        }
        checkStep("FBO: glFramebufferTextureX");
    }
}

// Runs after attachColors(), whose size it needs for the renderbuffer, and before
// buildMultisampleTarget(), which picks up m_depthRenderbuffer.
void FrameBufferObject::attachDepth(GLint width, GLint height)
{
    if (m_useDepth) {
        if (m_depthTexture) {
            updateIfPending(*m_depthTexture);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, m_depthTexture->textureTarget(),
                m_depthTexture->textureId(), 0);
            checkStep("FBO: glFramebufferTexture2D - depth");
        } else {
            if (m_depthRenderbuffer == 0)
                glGenRenderbuffers(1, &m_depthRenderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, m_depthRenderbuffer);
            // The pointer is already resolved here, because bind() asks multisampling() first and
            // that runs Extensions::init() when m_samples is above 0. Multisampled storage is not
            // attached to the plain framebuffer; buildMultisampleTarget() attaches it next to the
            // multisampled colour buffer.
            if (m_samples > 0 && Extensions::glRenderbufferStorageMultisample) {
                Extensions::glRenderbufferStorageMultisample(
                    GL_RENDERBUFFER, GLsizei(m_samples), GL_DEPTH_COMPONENT16, width, height);
                checkStep("FBO: glRenderbufferStorageMultisample");
            } else {
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
                checkStep("FBO: glRenderbufferStorage");
                glFramebufferRenderbuffer(
                    GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRenderbuffer);
                checkStep("FBO: glFramebufferRenderbuffer");
            }
        }
        m_depthAttached = true;
        return;
    }

    // Depth switched off: take off whatever is attached (a texture too).
    if (m_depthAttached || m_depthRenderbuffer != 0) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        checkStep("FBO: glFramebufferRenderbuffer");
        m_depthAttached = false;
    }
    // The id must go back to 0, since buildMultisampleTarget() takes any other value as a depth
    // buffer to attach.
    if (m_depthRenderbuffer != 0) {
        QP_GL_CHECK(glDeleteRenderbuffers(1, &m_depthRenderbuffer));
        m_depthRenderbuffer = 0;
    }
}

// Sets up the framebuffer that receives the drawing while multisampling is on, and leaves it bound
// for the caller. Call it only when multisampling() holds, because it calls the storage function
// without testing the pointer. Colour and depth use the same size and sample count, as GL asks of
// a complete framebuffer.
bool FrameBufferObject::buildMultisampleTarget(GLint width, GLint height)
{
    // The names are generated once and kept. Later rebuilds only give the same renderbuffer new
    // storage, for example after a change of size or sample count.
    if (m_msaaColorRenderbuffer == 0) {
        if (m_msaaFramebufferId == 0)
            glGenFramebuffers(1, &m_msaaFramebufferId);
        glGenRenderbuffers(1, &m_msaaColorRenderbuffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebufferId);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaColorRenderbuffer);
    Extensions::glRenderbufferStorageMultisample(
        GL_RENDERBUFFER, GLsizei(m_samples), GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msaaColorRenderbuffer);
    if (m_depthRenderbuffer != 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthRenderbuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRenderbuffer);
    }
    checkStep("FBO: multisample target");
    m_status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    return m_status == GL_FRAMEBUFFER_COMPLETE;
}

// Returns whether the framebuffer now bound is complete. The caller's bindings are pushed before
// anything can fail, so a bind that returned false still needs its unbind().
bool FrameBufferObject::bind(bool clear)
{
    pushBinding();
    if (m_framebufferId == 0) {
        glGenFramebuffers(1, &m_framebufferId);
        checkStep("FBO: glGenFramebuffers");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebufferId);
    checkStep("FBO: glBindFramebuffer");

    if (multisampling()) {
        GLint maxSamples = 0;
        QP_GL_CHECK(glGetIntegerv(GL_MAX_SAMPLES, &maxSamples));
        // Lowered before the rebuild below, which allocates storage with m_samples: 16 samples on
        // a context that allows 8 become 8. A maximum of 0, which is also what a failed query
        // leaves, sets m_samples to 0 and so turns multisampling off.
        if (maxSamples >= 0 && GLint(m_samples) > maxSamples) {
            logger().logWarning(kTag, "Specified number of MSAA samples exceeds possible maximum: %d vs %d",
                int(m_samples), int(maxSamples));
            m_samples = std::uint32_t(maxSamples);
        }
    }

    const bool rebuilt = m_changed;
    if (m_changed) {
        m_changed = false;
        GLint width = 0;
        GLint height = 0;
        attachColors(width, height);
        attachDepth(width, height);
        if (multisampling() && !buildMultisampleTarget(width, height))
            return false;
    }
    // A rebuild has already left the multisampled framebuffer bound. Without one, the plain
    // framebuffer from above is still bound and drawing would miss the multisampled target.
    if (!rebuilt && multisampling())
        QP_GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebufferId));

    if (clear) {
        // The clear colour is global state that others check and rely on:
        // clear with ours and put theirs back.
        GLfloat previousColor[4] = {0, 0, 0, 0};
        QP_GL_CHECK(glGetFloatv(GL_COLOR_CLEAR_VALUE, previousColor));
        glClearColor(1, 1, 1, 0);
        // Clears just the planes in use: with depth on and no colour texture the mask is
        // GL_DEPTH_BUFFER_BIT alone.
        GLbitfield mask = 0;
        if (m_useDepth)
            mask |= GL_DEPTH_BUFFER_BIT;
        if (!m_colorAttachments.empty())
            mask |= GL_COLOR_BUFFER_BIT;
        glClear(mask);
        checkStep("FBO: glClear");
        glClearColor(previousColor[0], previousColor[1], previousColor[2], previousColor[3]);
    }

    // Checks the framebuffer that is bound at this point, which is the multisampled one when
    // multisampling is on.
    m_status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    return m_status == GL_FRAMEBUFFER_COMPLETE;
}

// Copies the multisampled buffers into the plain framebuffer and thereby into the attached
// textures. It leaves the draw, read and renderbuffer bindings changed, so the caller has to
// rebind afterwards, as unbind() does through popBinding().
void FrameBufferObject::resolveMultisampling()
{
    QP_GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebufferId));
    QP_GL_CHECK(glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaaFramebufferId));
    GLint width = 0;
    GLint height = 0;
    QP_GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, m_msaaColorRenderbuffer));
    // The object keeps no size of its own, so it is read back from the storage that the last
    // rebuild allocated.
    QP_GL_CHECK(glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width));
    QP_GL_CHECK(glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height));
    Extensions::init();
    if (Extensions::glBlitFramebuffer) {
        GLbitfield mask = GL_COLOR_BUFFER_BIT;
        if (m_useDepth)
            mask |= GL_DEPTH_BUFFER_BIT;
        // Both rectangles are equal, since a multisample resolve cannot scale, and the filter is
        // GL_NEAREST because GL accepts no other once depth is in the mask.
        QP_GL_CHECK(
            Extensions::glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, mask, GL_NEAREST));
    }
}

void FrameBufferObject::unbind()
{
    // The resolve has to come before popBinding(), which hands the framebuffer bindings back to
    // the caller.
    if (multisampling())
        resolveMultisampling();
    popBinding();
}

// A null texture removes the attachment at that index. Attaching the texture that is already there
// causes no rebuild.
void FrameBufferObject::attach(std::int32_t index, const std::shared_ptr<Texture>& texture)
{
    if (!texture) {
        if (m_colorAttachments.erase(index) > 0)
            m_changed = true;
        return;
    }
    // For a new index this creates an empty slot, which differs from the non-null texture and so
    // marks the change.
    std::shared_ptr<Texture>& slot = m_colorAttachments[index];
    if (slot != texture)
        m_changed = true;
    slot = texture;
}

void FrameBufferObject::setDepthBuffer(bool enabled, const std::shared_ptr<Texture>& texture)
{
    // Another depth texture must be attached as well, or the frame buffer
    // would keep rendering depth into the one it replaced.
    if (enabled != m_useDepth || texture != m_depthTexture)
        m_changed = true;
    m_useDepth = enabled;
    m_depthTexture = texture;
}

// A null texture switches depth off altogether. To render with depth into an internal renderbuffer
// instead, call setDepthBuffer() with true and a null texture.
void FrameBufferObject::setDepthTexture(const std::shared_ptr<Texture>& texture)
{
    setDepthBuffer(texture != nullptr, texture);
}

bool FrameBufferObject::isMultisampleSupported() const
{
    Extensions::init();
    return Extensions::glRenderbufferStorageMultisample != nullptr;
}

// Takes 2, 4, 8 or 16 and refuses other counts, 0 included, without changing anything. The
// accepted count is still a request: bind() lowers it to the context's maximum.
bool FrameBufferObject::setSamples(std::uint32_t samples)
{
    if (samples != 2 && samples != 4 && samples != 8 && samples != 16)
        return false;
    if (!isMultisampleSupported())
        return false;
    if (samples != m_samples)
        m_changed = true;
    m_samples = samples;
    return true;
}

// Reads a rectangle back as RGBA, or as its red channel for one channel, and returns null for
// other channel counts or an empty rectangle. The origin is GL's lower left corner, so row 0 of
// the image is the lowest row of the rectangle.
std::shared_ptr<core::ImageBase> FrameBufferObject::getImage(
    int width, int height, int channels, int x, int y)
{
    switch (channels) {
    case 1:
    case 4:
        break;
    case 2:
        logger().logError(kTag, "2 channels not supported yet");
        return {};
    case 3:
        logger().logError(kTag, "3 channels not supported yet");
        return {};
    default:
        logger().logError(kTag, "Unknown number of channels");
        return {};
    }
    if (width <= 0 || height <= 0) {
        logger().logError(kTag, "Cannot read an empty rectangle (%d x %d)", width, height);
        return {};
    }

    const core::Size size{std::uint32_t(width), std::uint32_t(height), 1};
    auto rgba = std::make_shared<core::ImageRawManagedUChar4>(size, core::EColorFormat_RGBA, true);
    // Bound without clearing, or the pixels to be read would be lost.
    bind(false);
    if (multisampling()) {
        // Multisampled pixels cannot be read directly: read them resolved.
        resolveMultisampling();
        // The resolve leaves the multisampled framebuffer as the read source, so reading is
        // pointed at the plain one that now holds the result.
        QP_GL_CHECK(glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebufferId));
    }
    QP_GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    // Rows of the image are packed, as the pack alignment of 1 reads them.
    QP_GL_CHECK(glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixel(0, 0)));
    unbind();
    if (channels == 4)
        return rgba;

    // One channel means red taken as it is, without weighting: a pixel of 10, 20, 30, 255 becomes
    // 10.
    auto red = std::make_shared<core::ImageRawManagedUChar1>(size, core::EColorFormat_Gray);
    for (int row = 0; row < height; ++row) {
        const core::uchar4* from = rgba->pixel(0, row);
        core::uchar1* to = red->pixel(0, row);
        for (int column = 0; column < width; ++column)
            to[column].x = from[column].x;
    }
    return red;
}

} // namespace oal
