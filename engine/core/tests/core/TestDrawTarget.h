#pragma once

#include <render/gl/DrawTarget.h>
#include <render/gl/GlHeaders.h>
#include <render/gl/OpenglContext.h>

namespace coretest {

// A context of the test's own with a small framebuffer bound: what the view
// hands the engine to draw into.
class DrawTarget {
public:
    DrawTarget()
    {
        if (!m_context.create())
            return;
        glGenRenderbuffers(1, &m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    }
    ~DrawTarget()
    {
        if (!m_context.isCreated())
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_colour);
        m_context.destroy();
    }
    bool ready() const { return m_context.isCreated() && oal::hasDrawTarget(); }

private:
    oal::OpenglContext m_context{false};
    GLuint m_colour = 0;
    GLuint m_framebuffer = 0;
};

} // namespace coretest
