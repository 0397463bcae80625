/*
 * Reports GL errors and unexpected GL state through the logger. checkGlError() runs after a GL
 * call, empties the error queue and logs each code with the call's text and place; checkGlState()
 * looks for blending or a clear colour left behind.
 */
#include "render/gl/GlErrors.h"

#include "foundation/logging/BaseLogger.h"

namespace oal {

namespace {
constexpr const char* kTag = "./rendering/opengl/errors";
}

const char* glErrorName(GLenum code)
{
    switch (code) {
    case GL_NO_ERROR:
        return "GL_NO_ERROR";
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
        return "unknown";
    }
}

void checkGlError(const char* callText, int line, const char* file)
{
    BaseLogger& logger = LoggerSingleton::instance();
    // Bounded: without a current context some drivers answer with an error
    // forever instead of emptying the queue.
    for (int i = 0; i < 64; ++i) {
        const GLenum code = glGetError();
        if (code == GL_NO_ERROR)
            return;
        // The queue may hold several errors, and those left by earlier unchecked calls are logged
        // under this call too.
        logger.logError(kTag, "glError (0x%x) after `%s` line: %d, file %s\n", code, callText, line, file);
        logger.logError(kTag, "glError (0x%x) = `%s` \n", code, glErrorName(code));
    }
}

// Returns false if blending is on or the clear colour is not 0, 0, 0, 0. It changes no state; a
// frame buffer clear passes because FrameBufferObject::bind() restores the previous colour.
bool checkGlState()
{
    bool result = true;
    GLboolean enabled = GL_FALSE;
    QP_GL_CHECK(glGetBooleanv(GL_BLEND, &enabled));
    if (enabled) {
        LoggerSingleton::instance().logWarning(kTag, "GL_BLEND is enabled");
        result = false;
    }
    GLfloat colors[4] = {0.f, 0.f, 0.f, 0.f};
    QP_GL_CHECK(glGetFloatv(GL_COLOR_CLEAR_VALUE, colors));
    if (colors[0] == 0.f && colors[1] == 0.f && colors[2] == 0.f && colors[3] == 0.f)
        return result;
    LoggerSingleton::instance().logError(kTag, "Clear color not default!");
    return false;
}

} // namespace oal
