/*
 * Fills static function pointers with GL and EGL entry points and keeps the context's extension
 * string, whole and split into names. init() does all of this under one once flag, so the first
 * call decides the outcome for the whole process and needs a current GL context to get the
 * extension string. A name the platform does not know leaves its pointer null, so a looked-up
 * pointer has to be tested before it is called. The extension getters only hand out what init()
 * stored.
 */
#include "render/gl/Extensions.h"

#include "GlPlatform.h"
#include "foundation/logging/BaseLogger.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace oal {

Extensions::ActiveTextureFunction Extensions::glActiveTexture = nullptr;
Extensions::MapBufferFunction Extensions::glMapBuffer = nullptr;
Extensions::UnmapBufferFunction Extensions::glUnmapBuffer = nullptr;
Extensions::BlitFramebufferFunction Extensions::glBlitFramebuffer = nullptr;
Extensions::RenderbufferStorageMultisampleFunction Extensions::glRenderbufferStorageMultisample = nullptr;
Extensions::EglCreateImageFunction Extensions::eglCreateImageKHR = nullptr;
Extensions::EglDestroyImageFunction Extensions::eglDestroyImageKHR = nullptr;
Extensions::EglImageTargetTexture2DFunction Extensions::glEGLImageTargetTexture2DOES = nullptr;
Extensions::EglGetCurrentDisplayFunction Extensions::eglGetCurrentDisplay = nullptr;

namespace {

constexpr const char* kTag = "./rendering/opengl/glextensions";

struct Table {
    std::once_flag once;
    std::atomic<bool> loaded{false};
    std::string extensionString;
    std::vector<std::string> extensionList;
};

// Built on the first call, so it can be used during static initialisation in other files too.
Table& table()
{
    static Table instance;
    return instance;
}

template <typename Function> void resolve(Function& entry, const char* name)
{
    entry = reinterpret_cast<Function>(platform::procAddress(name));
}

void load(Table& t)
{
    // Marked first: a first call without a context must not be retried by
    // every later caller.
    t.loaded = true;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) {
        // Without a context (or in a core profile) the query itself fails;
        // that error belongs to nobody's call.
        for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) { }
        LoggerSingleton::instance().logWarning(kTag, "OpenGL extensions not available!!!");
    } else {
        t.extensionString = extensions;
    }
    // Without an extension string this splits an empty one, and hasExtension() then answers false
    // for whatever name is asked.
    t.extensionList = splitExtensionString(t.extensionString);

    Extensions::glActiveTexture = &::glActiveTexture;
    resolve(Extensions::eglCreateImageKHR, "eglCreateImageKHR");
    resolve(Extensions::eglDestroyImageKHR, "eglDestroyImageKHR");
    resolve(Extensions::glEGLImageTargetTexture2DOES, "glEGLImageTargetTexture2DOES");
    resolve(Extensions::glMapBuffer, "glMapBuffer");
    resolve(Extensions::glUnmapBuffer, "glUnmapBuffer");
    // The core name wins; the OES name is the fallback for OpenGL ES, where mapping comes as an
    // extension.
    if (!Extensions::glMapBuffer)
        resolve(Extensions::glMapBuffer, "glMapBufferOES");
    if (!Extensions::glUnmapBuffer)
        resolve(Extensions::glUnmapBuffer, "glUnmapBufferOES");
    if (!Extensions::glBlitFramebuffer)
        resolve(Extensions::glBlitFramebuffer, "glBlitFramebuffer");
    // Both exist on every GL and EGL this engine runs on; with them the frame
    // buffer object can render multisampled and the EGL image clean-up gets
    // its display.
    resolve(Extensions::glRenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    resolve(Extensions::eglGetCurrentDisplay, "eglGetCurrentDisplay");
}

} // namespace

void Extensions::init()
{
    Table& t = table();
    std::call_once(t.once, [&t] { load(t); });
}

// Turns true as loading begins, also when no extension string could be had. Asking does not start
// the load.
bool Extensions::isLoaded()
{
    return table().loaded;
}

bool Extensions::supportsEglImage()
{
    // Loads on demand, so this may be asked before anyone called init().
    init();
    return hasExtension(table().extensionList, "EGL_KHR_image");
}

const std::string& Extensions::extensionString()
{
    return table().extensionString;
}

const std::vector<std::string>& Extensions::extensionList()
{
    return table().extensionList;
}

std::vector<std::string> splitExtensionString(const std::string& extensions)
{
    std::vector<std::string> result;
    std::string::size_type start = 0;
    while (start < extensions.size()) {
        std::string::size_type end = extensions.find(' ', start);
        if (end == std::string::npos)
            end = extensions.size();
        // Drops the empty pieces that double or trailing blanks produce: "a  b " gives "a" and
        // "b".
        if (end > start)
            result.emplace_back(extensions, start, end - start);
        start = end + 1;
    }
    return result;
}

bool hasExtension(const std::vector<std::string>& extensions, const std::string& name)
{
    // Compares whole names. A substring search in the full string would also find "EGL_KHR_image"
    // inside "EGL_KHR_image_base".
    return std::find(extensions.begin(), extensions.end(), name) != extensions.end();
}

} // namespace oal
