/*
 * Tells whether the frame buffer bound for drawing is complete.
 */
#include "render/gl/DrawTarget.h"

#include "render/gl/GlHeaders.h"

namespace oal {

bool hasDrawTarget()
{
    return glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

} // namespace oal
