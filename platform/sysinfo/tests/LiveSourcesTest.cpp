/*
 * Compares what the readers say about the running computer with a second source: Qt's screens, an
 * OpenGL context made here, and the uname command. The expected values are taken at run time, so
 * the tests hold on different machines. The context test is skipped where EGL cannot provide a
 * surfaceless context.
 */
#include "sysinfo/Displays.h"
#include "sysinfo/GraphicsAdapters.h"
#include "sysinfo/OsInfo.h"
#include "testsupport/TestMain.h"

#include <QGuiApplication>
#include <QScreen>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace platform::sysinfo;

namespace {

QGuiApplication& guiApplication()
{
    return *testsupport::application<QGuiApplication>(true);
}

// A surfaceless OpenGL context of Mesa's, current on this thread while alive.
class CurrentGlContext {
public:
    // A step that fails returns with m_context still EGL_NO_CONTEXT, which isCurrent reports as
    // false. The destructor then releases just what was reached.
    CurrentGlContext()
    {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // The function belongs to an EGL extension, so its address is looked up at run time and
        // can be null.
        if (!getPlatformDisplay)
            return;
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)
            || !eglBindAPI(EGL_OPENGL_API))
            return;
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
        if (m_context != EGL_NO_CONTEXT
            && !eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
            // Destroying the context here keeps the rule that a set m_context is also the current
            // one, on which isCurrent and the destructor rely.
            eglDestroyContext(m_display, m_context);
            m_context = EGL_NO_CONTEXT;
        }
    }
    ~CurrentGlContext()
    {
        if (m_context != EGL_NO_CONTEXT) {
            // The context is released first, because EGL puts off the destruction of one that is
            // still current.
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
        if (m_display != EGL_NO_DISPLAY)
            eglTerminate(m_display);
    }
    bool isCurrent() const { return m_context != EGL_NO_CONTEXT; }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
};

} // namespace

TEST(LiveSources, ScreensOfTheGuiApplicationDescribeTheDisplays)
{
    // The application has to exist before QGuiApplication is asked for its screens.
    guiApplication();
    const std::vector<DisplayInfo> displays = readDisplays(SystemFiles());
    ASSERT_EQ(displays.size(), std::size_t(QGuiApplication::screens().size()));
    ASSERT_FALSE(displays.empty());
    // Qt gives the size in device-independent pixels, the reader in real ones: 1280 x 720 at a
    // ratio of 1.5 is 1920 x 1080.
    const QSize pixels
        = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_GT(pixels.width(), 0);
    EXPECT_EQ(displays[0].width, pixels.width());
    EXPECT_EQ(displays[0].height, pixels.height());
}

TEST(LiveSources, RendererOfTheCurrentContext)
{
    // The renderer is read before, during and after the life of a context. The inner block ends
    // that life, so the last check sees the thread without one.
    EXPECT_TRUE(currentGlRenderer().isEmpty());
    {
        CurrentGlContext context;
        if (!context.isCurrent())
            GTEST_SKIP() << "no surfaceless OpenGL context on this machine";
        EXPECT_FALSE(currentGlRenderer().isEmpty());
    }
    EXPECT_TRUE(currentGlRenderer().isEmpty());
}

namespace {

// What `uname` prints with one option, without its line end.
QString unameOutput(const char* option)
{
    const std::string command = std::string("uname ") + option;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return QString();
    QByteArray text;
    char buffer[256];
    // Reads of up to 255 characters are joined, so a longer line arrives whole.
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    return QString::fromLocal8Bit(text).trimmed();
}

} // namespace

// The kernel serves /proc/sys files only in small reads; a fixture of plain
// files does not show that.
TEST(LiveSources, KernelAndHostNameOfTheRunningSystem)
{
    const OsInfo os = readOsInfo(SystemFiles());
    EXPECT_EQ(os.kernelName, unameOutput("-s"));
    EXPECT_EQ(os.kernelRelease, unameOutput("-r"));
    EXPECT_EQ(os.hostName, unameOutput("-n"));
    // Two empty texts would compare equal above if both sources failed, so one is checked for
    // content.
    EXPECT_FALSE(os.kernelName.isEmpty());
}
