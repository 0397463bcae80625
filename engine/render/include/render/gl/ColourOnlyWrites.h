#pragma once

#include "render/gl/GlHeaders.h"

namespace oal {

// While the object lives, drawing writes red, green and blue only; the
// framebuffer's alpha keeps what the clear put there. The live view's
// framebuffer is composed onto the window by its alpha, so overlays drawn
// with blending must not lower it. Restores the previous write mask.
class ColourOnlyWrites {
public:
    ColourOnlyWrites()
    {
        glGetBooleanv(GL_COLOR_WRITEMASK, m_previous);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }
    ~ColourOnlyWrites() { glColorMask(m_previous[0], m_previous[1], m_previous[2], m_previous[3]); }
    ColourOnlyWrites(const ColourOnlyWrites&) = delete;
    ColourOnlyWrites& operator=(const ColourOnlyWrites&) = delete;

private:
    GLboolean m_previous[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
};

} // namespace oal
