#pragma once

#include "render/gl/GlHeaders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oal {

// The process-wide table of GL and EGL entry points that may be missing at
// run time, and of the extensions the GL reports. init() fills it once, from
// the first thread that calls it with a context current; every user calls
// init() first and skips a call whose entry is empty.
class Extensions {
public:
    // EGL's handle types are plain pointers; naming them here keeps the EGL
    // headers (and the X11 headers they may pull in) out of the engine.
    using EglDisplay = void*;
    using EglImage = void*;
    using ActiveTextureFunction = void (*)(GLenum texture);
    using MapBufferFunction = void* (*)(GLenum target, GLenum access);
    using UnmapBufferFunction = GLboolean (*)(GLenum target);
    using BlitFramebufferFunction = void (*)(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0,
        GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter);
    using RenderbufferStorageMultisampleFunction
        = void (*)(GLenum target, GLsizei samples, GLenum internalFormat, GLsizei width, GLsizei height);
    using EglCreateImageFunction = EglImage (*)(
        EglDisplay display, void* context, unsigned target, void* buffer, const std::int32_t* attributes);
    using EglDestroyImageFunction = unsigned (*)(EglDisplay display, EglImage image);
    using EglImageTargetTexture2DFunction = void (*)(GLenum target, void* image);
    using EglGetCurrentDisplayFunction = EglDisplay (*)();

    static ActiveTextureFunction glActiveTexture;
    static MapBufferFunction glMapBuffer;
    static UnmapBufferFunction glUnmapBuffer;
    static BlitFramebufferFunction glBlitFramebuffer;
    static RenderbufferStorageMultisampleFunction glRenderbufferStorageMultisample;
    static EglCreateImageFunction eglCreateImageKHR;
    static EglDestroyImageFunction eglDestroyImageKHR;
    static EglImageTargetTexture2DFunction glEGLImageTargetTexture2DOES;
    static EglGetCurrentDisplayFunction eglGetCurrentDisplay;

    // Loads the table on the first call of the process; later calls return at
    // once, also when the first one found no context (the list stays empty).
    static void init();
    static bool isLoaded();

    // Whether the GL reports the exact extension token "EGL_KHR_image".
    static bool supportsEglImage();

    static const std::string& extensionString();
    static const std::vector<std::string>& extensionList();
};

// The extension string split at blanks, without empty tokens, in order.
std::vector<std::string> splitExtensionString(const std::string& extensions);

// Whether the list holds exactly this token (no prefix matches).
bool hasExtension(const std::vector<std::string>& extensions, const std::string& name);

} // namespace oal
