// The engine's private GL contexts on EGL. Mesa's surfaceless platform needs
// no display server, so engine contexts work the same with and without X;
// they render only into frame buffer objects and never need a surface.

#include "GlPlatform.h"
#include "render/gl/OpenglContext.h"

#include "foundation/logging/BaseLogger.h"

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace oal {

struct Implementation {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Written by setShareContext() and destroy(), read by create().
    EGLDisplay shareDisplay = EGL_NO_DISPLAY;
    EGLContext shareContext = EGL_NO_CONTEXT;
    std::shared_mutex lock;
};

namespace {

constexpr const char* kTag = "./rendering/opengl/opengl_context";

bool clientHasExtension(const char* name)
{
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name)) {
        const bool startsToken = p == extensions || p[-1] == ' ';
        const bool endsToken = p[length] == ' ' || p[length] == '\0';
        if (startsToken && endsToken)
            return true;
    }
    return false;
}

EGLDisplay openDisplay()
{
    EGLDisplay display = EGL_NO_DISPLAY;
    if (clientHasExtension("EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) != EGL_TRUE)
        display = EGL_NO_DISPLAY;
    return display;
}

// One display for all engine contexts of the process, opened on first use and
// never terminated: terminating it would pull the ground from under contexts
// of other components.
EGLDisplay engineDisplay()
{
    static const EGLDisplay display = openDisplay();
    return display;
}

} // namespace

namespace platform {

void* procAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

} // namespace platform

OpenglContext::OpenglContext(bool shared)
    : m_shared(shared)
    , m_implementation(std::make_shared<Implementation>())
{
}

OpenglContext::~OpenglContext() = default;

void OpenglContext::setShareContext()
{
    BaseLogger& logger = LoggerSingleton::instance();
    Implementation& impl = *m_implementation;
    {
        std::shared_lock<std::shared_mutex> lock(impl.lock);
        if (impl.shareContext != EGL_NO_CONTEXT && m_created) {
            logger.logWarning(kTag, "Context already set, ignoring!");
            return;
        }
    }
    if (!m_shared) {
        logger.logError(kTag, "Setting context, but not using it?");
        return;
    }
    {
        std::unique_lock<std::shared_mutex> lock(impl.lock);
        impl.shareContext = eglGetCurrentContext();
        impl.shareDisplay = eglGetCurrentDisplay();
    }
    std::shared_lock<std::shared_mutex> lock(impl.lock);
    if (impl.shareContext == EGL_NO_CONTEXT)
        logger.logError(kTag, "Could not get current context");
}

bool OpenglContext::create()
{
    if (m_created)
        return true;
    BaseLogger& logger = LoggerSingleton::instance();
    Implementation& impl = *m_implementation;

    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext share = EGL_NO_CONTEXT;
    {
        std::shared_lock<std::shared_mutex> lock(impl.lock);
        if (m_shared) {
            if (impl.shareContext == EGL_NO_CONTEXT) {
                logger.logInfo(kTag, "Don't have share context yet");
                return false;
            }
            // Objects are shared only between contexts of one display.
            display = impl.shareDisplay;
            share = impl.shareContext;
        }
    }
    if (display == EGL_NO_DISPLAY)
        display = engineDisplay();

    // The API binding is per thread, so it is renewed on the creating thread.
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    if (display == EGL_NO_DISPLAY || eglBindAPI(EGL_OPENGL_API) != EGL_TRUE
        || eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE
        || configCount < 1) {
        logger.logError(kTag, "Could not choose pixel format: 0x%x", unsigned(eglGetError()));
        config = nullptr;
    }

    // A 2.1 compatibility context: the engine's shaders are GLSL 1.10/1.20
    // and it uses the fixed pixel-transfer paths.
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = EGL_NO_CONTEXT;
    if (display != EGL_NO_DISPLAY)
        context = eglCreateContext(display, config, share, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        logger.logError(kTag, "Could not create context: 0x%x", unsigned(eglGetError()));
        return false;
    }
    impl.display = display;
    impl.context = context;

    if (!makeCurrent()) {
        // Not left behind half made: a later create() starts again.
        eglDestroyContext(display, context);
        impl.context = EGL_NO_CONTEXT;
        impl.display = EGL_NO_DISPLAY;
        return false;
    }
    m_created = true;
    return true;
}

bool OpenglContext::makeCurrent()
{
    Implementation& impl = *m_implementation;
    if (impl.context == EGL_NO_CONTEXT
        || eglMakeCurrent(impl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl.context) != EGL_TRUE) {
        LoggerSingleton::instance().logError(
            kTag, "Could not make context current: 0x%x", unsigned(eglGetError()));
        return false;
    }
    return true;
}

void OpenglContext::destroy()
{
    BaseLogger& logger = LoggerSingleton::instance();
    if (!m_created) {
        logger.logError(kTag, "Nothing to destroy... ignoring");
        return;
    }
    Implementation& impl = *m_implementation;
    m_created = false;
    {
        std::unique_lock<std::shared_mutex> lock(impl.lock);
        impl.shareContext = EGL_NO_CONTEXT;
        impl.shareDisplay = EGL_NO_DISPLAY;
    }
    // A context still current here would only be marked for deletion; release
    // it from this thread so its memory goes now.
    if (eglGetCurrentContext() == impl.context)
        eglMakeCurrent(impl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (eglDestroyContext(impl.display, impl.context) != EGL_TRUE)
        logger.logError(kTag, "Could not destroy context: 0x%x", unsigned(eglGetError()));
    impl.context = EGL_NO_CONTEXT;
    impl.display = EGL_NO_DISPLAY;
}

} // namespace oal
