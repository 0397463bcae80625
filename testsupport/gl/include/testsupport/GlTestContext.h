#pragma once

// An engine OpenGL context for tests (raw EGL, no display needed). Link
// `testsupport_gl` (CMake).
//
//     class MyGlTest : public testsupport::GlTest {};   // context current in the test
//     TEST(Other, Thing) { QP_REQUIRE_EGL(); ... }      // a context of the test's own

#include "render/gl/OpenglContext.h"

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

namespace testsupport {

// Whether this machine gives an EGL display at all (surfaceless or the
// default one). Only then may a GL test skip; any other failure is a fault.
bool eglDisplayAvailable();

// A test with an engine context current on the test's thread from SetUp to
// TearDown. A derived SetUp calls GlTest::SetUp() first and returns when
// IsSkipped() or HasFatalFailure().
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    oal::OpenglContext m_context{false};
};

} // namespace testsupport

#define QP_REQUIRE_EGL()                                                                                     \
    do {                                                                                                     \
        if (!::testsupport::eglDisplayAvailable())                                                           \
            GTEST_SKIP() << "no EGL display on this machine";                                                \
    } while (0)
