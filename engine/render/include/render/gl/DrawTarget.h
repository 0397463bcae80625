#pragma once

namespace oal {

// Whether the current context has a complete framebuffer to draw into: the
// bound framebuffer object, or the window's own. A context made without a
// surface (the engine's command-line contexts) has no default framebuffer,
// and every draw call into it is a GL_INVALID_FRAMEBUFFER_OPERATION. False
// without a current context; leaves no error behind.
bool hasDrawTarget();

} // namespace oal
