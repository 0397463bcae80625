#include "KitFixture.h"

#include "render/gl/OpenglContext.h"

#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstring>

namespace kittest {
namespace {

using namespace velmor;
using Reports = std::vector<std::string>;

// Whether this machine gives an EGL display (surfaceless or the default one).
bool eglDisplayAvailable()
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

// Notes, at each preview call, whether the caller's context was current.
class ContextCheckingCore : public ScriptedCore {
public:
    void drawPreview(int width, int height, int level, bool flag) override
    {
        contextCurrentAtDraw = eglGetCurrentContext() != EGL_NO_CONTEXT;
        ScriptedCore::drawPreview(width, height, level, flag);
    }
    void cleanupGl() override
    {
        contextCurrentAtCleanup = eglGetCurrentContext() != EGL_NO_CONTEXT;
        ScriptedCore::cleanupGl();
    }
    bool contextCurrentAtDraw = false;
    bool contextCurrentAtCleanup = false;
};

// The live preview drawn into a context of the test's own, as the view's
// OpenGL thread would hand it to the engine.
class MachineGLContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!eglDisplayAvailable())
            GTEST_SKIP() << "no EGL display on this machine";
        ASSERT_TRUE(context.create());
        ASSERT_TRUE(context.makeCurrent());
        // The view's surface: a small colour buffer to draw into and read back.
        glGenRenderbuffers(1, &m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        data = std::make_unique<Quillpad::Data>(
            [this](
                const std::shared_ptr<core::Configuration>&) -> std::shared_ptr<CoreAccess> { return core; },
            Quillpad::OcrMachineFactory());
        QuillpadConfig config;
        config.listener = &listener;
        data->machine.start();
        data->machine.processEvent(EvInitialize(config));
        data->machine.processEvent(EvConnectToDevice("00:11:22:33:44:55"));
        data->machine.processEvent(EvStartScan(ScanSettings(), false));
        listener.reports.clear();
    }
    void TearDown() override
    {
        if (data) {
            data->machine.stop();
            data.reset();
        }
        if (context.isCreated()) {
            context.makeCurrent();
            glDeleteFramebuffers(1, &m_framebuffer);
            glDeleteRenderbuffers(1, &m_colour);
            context.destroy();
        }
    }

    void gl(const boost::statechart::event_base& event) { data->glMachine.processEvent(event); }

    std::array<int, 4> pixel()
    {
        std::array<std::uint8_t, 4> bytes{};
        glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    std::array<float, 4> clearColour()
    {
        std::array<float, 4> colour{};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, colour.data());
        return colour;
    }

    oal::OpenglContext context{false};
    std::shared_ptr<ContextCheckingCore> core = std::make_shared<ContextCheckingCore>();
    RecordingListener listener;
    RecordingGlListener glListener;
    std::unique_ptr<Quillpad::Data> data;
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
};

TEST_F(MachineGLContextTest, InitDrawAndCleanWorkInTheCallersContext)
{
    glClearColor(1.0F, 1.0F, 1.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(1.0F, 0.5F, 0.25F, 0.0F);
    gl(EvOpenGLDraw()); // before initialisation: refused, the surface left alone
    EXPECT_EQ(pixel(), (std::array<int, 4>{255, 255, 255, 255}));

    gl(EvInitializeOpenGL(SurfaceSize{320, 200}, &glListener));
    gl(EvOpenGLDraw());
    EXPECT_EQ(pixel(), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(clearColour(), (std::array<float, 4>{0.0F, 0.0F, 0.0F, 1.0F}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(core->calls.waitFor("drawPreview 320x200 1 true"));
    EXPECT_TRUE(core->contextCurrentAtDraw);

    gl(EvCleanupOpenGL());
    EXPECT_TRUE(core->contextCurrentAtCleanup);
    EXPECT_FALSE(data->glInitialized);
    EXPECT_EQ(glListener.reports.entries(), std::vector<std::string>({"gl 2"}));
}

TEST_F(MachineGLContextTest, WithoutAFramebufferNothingIsClearedAndNoErrorLeft)
{
    gl(EvInitializeOpenGL(SurfaceSize{320, 200}, &glListener));
    // The context has no surface: with no object bound there is no framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1.0F, 0.5F, 0.25F, 0.0F);
    gl(EvOpenGLDraw());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(clearColour(), (std::array<float, 4>{1.0F, 0.5F, 0.25F, 0.0F})) << "nothing was cleared";
    // The core still gets its call, to take in the frames.
    EXPECT_TRUE(core->calls.waitFor("drawPreview 320x200 1 true"));
    gl(EvCleanupOpenGL());
}

TEST_F(MachineGLContextTest, AStopSeenWhileDrawingEndsTheScanBeforeTheDrawReturns)
{
    core->bakedImage = std::make_shared<cv::Mat>(4, 4, CV_8UC4, cv::Scalar(0, 0, 0, 255));
    gl(EvInitializeOpenGL(SurfaceSize{320, 200}, &glListener));
    core->loopRunning = false;
    core->lastError = 4009;
    gl(EvOpenGLDraw());
    // The scan is complete and handed over by the time draw returns.
    EXPECT_EQ(listener.all(), Reports({"scan 4x4 dpi 300", "core 5", "event 107"}));
    EXPECT_FALSE(data->scanning);
    gl(EvOpenGLDraw());
    EXPECT_EQ(listener.all().size(), 3U) << "reported once per initialisation";
    gl(EvCleanupOpenGL());
}

} // namespace
} // namespace kittest
