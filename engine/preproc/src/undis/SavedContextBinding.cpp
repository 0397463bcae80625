/*
 * Captures the calling thread's EGL display, surfaces and context on construction and rebinds them
 * on destruction, skipping the EGL call when that context is still the current one.
 */
#include "SavedContextBinding.h"

#define EGL_NO_X11 1
#include <EGL/egl.h>

namespace imgproc {

SavedContextBinding::SavedContextBinding()
    : m_display(eglGetCurrentDisplay())
    , m_draw(eglGetCurrentSurface(EGL_DRAW))
    , m_read(eglGetCurrentSurface(EGL_READ))
    , m_context(eglGetCurrentContext())
{
}

SavedContextBinding::~SavedContextBinding()
{
    if (eglGetCurrentContext() == EGLContext(m_context))
        return;
    if (m_context != EGL_NO_CONTEXT)
        eglMakeCurrent(EGLDisplay(m_display), EGLSurface(m_draw), EGLSurface(m_read), EGLContext(m_context));
    else
        unbindCurrent();
}

void SavedContextBinding::unbindCurrent()
{
    // The display current now may differ from the saved one, so it is asked for afresh.
    const EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

} // namespace imgproc
