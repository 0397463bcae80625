#pragma once

#include "render/gl/OpenglContext.h"

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cmath>
#include <cstring>

namespace gputest {

// Whether this machine gives an EGL display at all. Only then may a GPU test
// skip; any other failure is a fault.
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

#define QP_REQUIRE_EGL()                                                                                     \
    do {                                                                                                     \
        if (!::gputest::eglDisplayAvailable())                                                               \
            GTEST_SKIP() << "no EGL display on this machine";                                                \
    } while (0)

// A test with an engine context of its own current on the test's thread.
class ContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QP_REQUIRE_EGL();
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

// value = 3 * column + row + offset in every colour channel, alpha 255:
// linear, so that bilinear sampling at any position is known exactly.
inline cv::Mat columnRamp(int rows, int columns, int channels, int offset = 0)
{
    cv::Mat ramp(rows, columns, CV_8UC(channels));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int k = 0; k < channels; ++k)
                ramp.ptr<std::uint8_t>(r)[c * channels + k]
                    = std::uint8_t(k == 3 ? 255 : cv::saturate_cast<std::uint8_t>(3 * c + r + offset));
    return ramp;
}

// A smooth grid of dark lines on bright paper, in every colour channel.
inline cv::Mat paperGrid(int rows, int columns, int channels)
{
    cv::Mat grid(rows, columns, CV_8UC(channels));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double lines = std::cos(2 * M_PI * c / 12.0) * std::cos(2 * M_PI * r / 10.0);
            const std::uint8_t value = cv::saturate_cast<std::uint8_t>(140 + 90 * lines);
            for (int k = 0; k < channels; ++k)
                grid.ptr<std::uint8_t>(r)[c * channels + k] = k == 3 ? 255 : std::uint8_t(value - 10 * k);
        }
    return grid;
}

} // namespace gputest
