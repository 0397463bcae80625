#pragma once

#include "render/gl/GlHeaders.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace core {
class ImageBase;
}

namespace oal {

class Texture;

// Renders into textures: colour attachments by index (index i is
// GL_COLOR_ATTACHMENT0 + i) and an optional depth attachment, either a depth
// texture or a renderbuffer the object manages. The GL frame buffer is built
// at the first bind and rebuilt only at a bind after a change. bind() saves
// the frame buffer and renderbuffer bound before on a stack of the thread and
// unbind() restores them, so frame buffer objects nest; every bind() needs its
// unbind(), also when bind() answered false.
//
//     oal::FrameBufferObject fbo;
//     fbo.attach(0, target);
//     if (fbo.bind(true)) { /* draw */ }
//     fbo.unbind();
//
// Create, bind and destroy it on the thread whose context is current.
class FrameBufferObject {
public:
    // Nested bindings saved at most; deeper binds log an error and save nothing.
    static constexpr std::size_t kBindingStackCapacity = 256;

    FrameBufferObject();
    // Deletes the GL objects; the context must be current.
    virtual ~FrameBufferObject();
    FrameBufferObject(const FrameBufferObject&) = delete;
    FrameBufferObject& operator=(const FrameBufferObject&) = delete;

    // Makes this the render target, building the attachments when they
    // changed; clear fills the colour buffers with (1, 1, 1, 0) and the depth
    // buffer. True when the frame buffer is complete.
    virtual bool bind(bool clear);
    // Resolves multisampling into the textures and restores the bindings.
    virtual void unbind();
    // An empty pointer removes the attachment.
    virtual void attach(std::int32_t index, const std::shared_ptr<Texture>& texture);
    virtual bool isMultisampleSupported() const;
    // 2, 4, 8 or 16 samples; anything else, or no multisample support, is refused.
    virtual bool setSamples(std::uint32_t samples);

    // Without a texture, a depth renderbuffer of the colour attachments' size.
    void setDepthBuffer(bool enabled, const std::shared_ptr<Texture>& texture = {});
    void setDepthTexture(const std::shared_ptr<Texture>& texture);

    // The pixels of the rectangle at (x, y): an RGBA image for 4 channels, the
    // red bytes for 1; empty (with an error logged) for other channel counts
    // or an empty rectangle.
    std::shared_ptr<core::ImageBase> getImage(int width, int height, int channels, int x = 0, int y = 0);

    // The name other parts of the engine know unbind() by.
    void release() { unbind(); }

    GLuint id() const { return m_framebufferId; }
    GLenum status() const { return m_status; }
    std::uint32_t samples() const { return m_samples; }
    bool usesDepth() const { return m_useDepth; }
    bool hasDepthRenderbuffer() const { return m_depthRenderbuffer != 0; }
    // Whether the next bind rebuilds the attachments.
    bool isChanged() const { return m_changed; }

    static void pushBinding();
    static void popBinding();
    // Saved levels on this thread's stack, overflowed levels not counted.
    static std::size_t bindingDepth();

private:
    // Logs every queued GL error after the step and marks the frame buffer
    // incomplete.
    void checkStep(const char* step);
    bool multisampling() const;
    void attachColors(GLint& width, GLint& height);
    void attachDepth(GLint width, GLint height);
    bool buildMultisampleTarget(GLint width, GLint height);
    void resolveMultisampling();

    GLuint m_framebufferId = 0;
    GLenum m_status = GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    bool m_changed = true;
    std::map<std::int32_t, std::shared_ptr<Texture>> m_colorAttachments;
    std::shared_ptr<Texture> m_depthTexture;
    GLuint m_depthRenderbuffer = 0;
    bool m_useDepth = false;
    std::uint32_t m_samples = 0;
    GLuint m_msaaColorRenderbuffer = 0;
    GLuint m_msaaFramebufferId = 0;

    // What the GL frame buffer holds, so that a rebuild can take off what is
    // no longer wanted.
    std::set<std::int32_t> m_attachedIndices;
    bool m_depthAttached = false;
};

} // namespace oal
