#pragma once

#include "render/gl/OpenglContext.h"

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <gtest/gtest.h>

#include <cstring>

namespace gltest {

// Whether this machine can give an EGL display at all (surfaceless or the
// default one). Only then may a GL test skip; any other failure is a fault.
inline bool eglDisplayAvailable()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = EGL_NO_DISPLAY;
    if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE;
}

// A test with an engine context current on the test's thread.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!eglDisplayAvailable())
            GTEST_SKIP() << "no EGL display on this machine";
        ASSERT_TRUE(m_context.create());
    }
    void TearDown() override
    {
        if (m_context.isCreated()) {
            m_context.makeCurrent();
            m_context.destroy();
        }
    }

    oal::OpenglContext m_context{false};
};

#define QP_REQUIRE_EGL()                                                                                     \
    do {                                                                                                     \
        if (!::gltest::eglDisplayAvailable())                                                                \
            GTEST_SKIP() << "no EGL display on this machine";                                                \
    } while (0)

} // namespace gltest
