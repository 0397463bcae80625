/*
 * Checks the life cycle of a GL context object: creation, making current, destruction, re-creation
 * and the sharing of objects between two contexts. Results are observed through return values,
 * through GL queries and through messages recorded under one log tag. A context constructed with
 * true needs a share context before create can succeed, and setShareContext captures the one
 * current on the calling thread. A context is current per thread, which is why some tests create
 * theirs on worker threads.
 */
#include "testsupport/GlTestContext.h"

#include "render/gl/GlHeaders.h"
#include "render/gl/OpenglContext.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

constexpr const char* kTag = "./rendering/opengl/opengl_context";

// Takes a null version string as the sign that no context is current on the calling thread.
bool glAnswers()
{
    return glGetString(GL_VERSION) != nullptr;
}

TEST(OpenglContextTest, CreateMakesCurrentAndDestroyTwiceComplains)
{
    QP_REQUIRE_EGL();
    testsupport::RecordingLog log;
    oal::OpenglContext context(false);
    EXPECT_FALSE(context.isCreated());

    ASSERT_TRUE(context.create());
    EXPECT_TRUE(context.isCreated());
    EXPECT_TRUE(glAnswers());
    EXPECT_TRUE(context.create()) << "a created context answers true at once";
    EXPECT_TRUE(context.makeCurrent());

    context.destroy();
    EXPECT_FALSE(context.isCreated());
    EXPECT_FALSE(glAnswers()) << "the destroyed context must not stay current";
    // Has to come before the second destroy, which logs an error.
    EXPECT_TRUE(log.errors().empty());

    context.destroy();
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Nothing to destroy... ignoring"));

    // Not left unusable: a destroyed context can be made again.
    ASSERT_TRUE(context.create());
    context.destroy();
}

// Runs without the EGL check the other tests start with: the context was never created, so
// makeCurrent has to fail either way.
TEST(OpenglContextTest, MakeCurrentWithoutContextFails)
{
    testsupport::RecordingLog log;
    oal::OpenglContext context(false);
    EXPECT_FALSE(context.makeCurrent());
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Could not make context current: 0x"));
}

TEST(OpenglContextTest, SharedContextWaitsForItsShareContextAndThenSharesObjects)
{
    QP_REQUIRE_EGL();
    testsupport::RecordingLog log;
    oal::OpenglContext application(false);
    oal::OpenglContext worker(true);

    // Waiting for a share context is reported as information, not as an error, so the check for an
    // empty error list at the end still holds.
    EXPECT_FALSE(worker.create());
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, kTag, "Don't have share context yet"));
    EXPECT_FALSE(worker.isCreated());

    ASSERT_TRUE(application.create());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // glGenTextures only reserves a name. The first bind makes it a texture, and without that
    // glIsTexture would answer GL_FALSE in the worker.
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindTexture(GL_TEXTURE_2D, 0);
    worker.setShareContext();

    bool created = false;
    bool sharesTexture = false;
    // The worker context is made current and destroyed on this thread, so the application context
    // stays current on the main one for glDeleteTextures. The join orders the writes to both flags
    // before they are read.
    std::thread thread([&] {
        created = worker.create();
        if (created) {
            sharesTexture = glIsTexture(texture) == GL_TRUE;
            worker.destroy();
        }
    });
    thread.join();
    EXPECT_TRUE(created);
    EXPECT_TRUE(sharesTexture);

    glDeleteTextures(1, &texture);
    application.destroy();
    EXPECT_TRUE(log.errors().empty());
}

TEST(OpenglContextTest, ShareContextCaptureMessages)
{
    QP_REQUIRE_EGL();
    // One refused capture: either the object was not constructed as shared, or no context is
    // current to be captured.
    struct Case {
        const char* name;
        bool shared;
        bool withCurrentContext;
        int level;
        const char* message;
    };
    const Case cases[] = {
        {"unshared", false, true, BaseLogger::ELevel_Error, "Setting context, but not using it?"},
        {"nothing current", true, false, BaseLogger::ELevel_Error, "Could not get current context"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingLog log;
        oal::OpenglContext current(false);
        if (c.withCurrentContext) {
            ASSERT_TRUE(current.create());
        }
        oal::OpenglContext context(c.shared);
        context.setShareContext();
        EXPECT_TRUE(log.has(c.level, kTag, c.message));
        if (c.shared) {
            EXPECT_FALSE(context.create()) << "nothing was captured";
        }
        if (c.withCurrentContext)
            current.destroy();
    }
}

TEST(OpenglContextTest, ShareContextIsNotReplacedWhileCreated)
{
    QP_REQUIRE_EGL();
    testsupport::RecordingLog log;
    oal::OpenglContext application(false);
    ASSERT_TRUE(application.create());
    oal::OpenglContext shared(true);
    shared.setShareContext();
    ASSERT_TRUE(shared.create());
    shared.setShareContext();
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "Context already set, ignoring!"));
    shared.destroy();
    // Creating the shared context made it current in place of this one, and its destruction left
    // none current, so the application context is brought back before it is destroyed.
    application.makeCurrent();
    application.destroy();
}

TEST(OpenglContextTest, ContextsOnWorkerThreadsAreIndependent)
{
    QP_REQUIRE_EGL();
    testsupport::RecordingLog log;
    constexpr int kThreads = 3;
    // Every thread writes its own element, and the elements are read after the joins, so no lock
    // is needed. A thread that returns early leaves false behind, which the last loop reports.
    bool ok[kThreads] = {};
    std::thread threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        threads[i] = std::thread([&ok, i] {
            oal::OpenglContext context(false);
            if (!context.create())
                return;
            // The clear colour belongs to the context. The threads store 0, 0.25 and 0.5, which
            // are exact in binary, so the comparison needs no tolerance.
            const GLfloat value = 0.25f * float(i);
            glClearColor(value, 0.f, 0.f, 0.f);
            GLfloat read[4] = {};
            glGetFloatv(GL_COLOR_CLEAR_VALUE, read);
            ok[i] = read[0] == value && glGetError() == GL_NO_ERROR;
            context.destroy();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_TRUE(ok[i]) << "thread " << i;
    EXPECT_TRUE(log.errors().empty());
}

} // namespace
