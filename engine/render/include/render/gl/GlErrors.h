#pragma once

#include "render/gl/GlHeaders.h"

namespace oal {

// Logs every error queued in the current context's error queue, naming the
// call that was just made, and leaves the queue empty. Never throws.
void checkGlError(const char* callText, int line, const char* file);

// True when blending is off and the clear colour is (0, 0, 0, 0), the state
// every drawing step of the engine expects to find and leave.
bool checkGlState();

// "GL_INVALID_ENUM" and the like; "unknown" for codes outside the table.
const char* glErrorName(GLenum code);

} // namespace oal

// Runs a GL call (or a statement around one) and checks the error queue with
// the call's own text:  QP_GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_textureId));
#define QP_GL_CHECK(...)                                                                                     \
    do {                                                                                                     \
        __VA_ARGS__;                                                                                         \
        ::oal::checkGlError(#__VA_ARGS__, __LINE__, __FILE__);                                               \
    } while (0)
