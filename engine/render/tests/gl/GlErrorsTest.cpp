/*
 * Covers the GL error helpers and the extension table of oal. Naming errors and splitting
 * extension strings need no context, while the error and state checks run on the fixture's context
 * and are judged by their result and by what RecordingLog caught. The extension table is filled
 * once per process, so its tests run in fresh processes, where no earlier init can have settled
 * its content.
 */
#include "testsupport/FreshProcess.h"
#include "testsupport/GlTestContext.h"

#include "render/gl/Extensions.h"
#include "render/gl/GlErrors.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::GlTest;

constexpr const char* kErrorsTag = "./rendering/opengl/errors";

TEST(GlErrorsTest, ErrorNames)
{
    struct Case {
        GLenum code;
        const char* name;
    };
    // The row with 0x503 shows that a code missing from the lookup gives the text unknown and not
    // a null pointer, so the result can be printed as it is.
    const Case cases[] = {
        {0, "GL_NO_ERROR"},
        {0x500, "GL_INVALID_ENUM"},
        {0x501, "GL_INVALID_VALUE"},
        {0x502, "GL_INVALID_OPERATION"},
        {0x503, "unknown"},
        {0x505, "GL_OUT_OF_MEMORY"},
        {0x506, "GL_INVALID_FRAMEBUFFER_OPERATION"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(oal::glErrorName(c.code), c.name) << c.code;
}

TEST(GlErrorsTest, ExtensionStringSplitsIntoExactTokens)
{
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Leading, trailing and doubled spaces must not produce empty tokens, and an empty text gives
    // an empty list.
    const Case cases[] = {
        {"", {}},
        {"GL_A GL_B", {"GL_A", "GL_B"}},
        {"GL_A  GL_B ", {"GL_A", "GL_B"}},
        {"  GL_A", {"GL_A"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oal::splitExtensionString(c.text), c.tokens) << '"' << c.text << '"';

    // A plain substring search would find EGL_KHR_image in this text, so the lookup has to compare
    // whole tokens.
    const std::vector<std::string> list = oal::splitExtensionString("GL_X EGL_KHR_image_base");
    EXPECT_FALSE(oal::hasExtension(list, "EGL_KHR_image")) << "a longer token is another extension";
    EXPECT_TRUE(oal::hasExtension(list, "EGL_KHR_image_base"));
}

class GlErrorsGlTest : public GlTest { };

TEST_F(GlErrorsGlTest, CheckReportsAProvokedErrorWithItsCallAndEmptiesTheQueue)
{
    testsupport::RecordingLog log;
    // 0xFFFF is no capability, so glEnable raises GL_INVALID_ENUM. The macro has to fetch that
    // error itself, or the glGetError below would still return it.
    QP_GL_CHECK(glEnable(0xFFFF));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<std::string> errors = log.errors();
    // One GL error makes two log entries: the first has the text of the call and the source file,
    // the second the name of the code.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("glError (0x500) after `glEnable(0xFFFF)` line: "), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("GlErrorsTest.cpp"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "glError (0x500) = `GL_INVALID_ENUM` \n");
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kErrorsTag, "GL_INVALID_ENUM"));

    // Without this the two errors from above would fail the check for an empty log.
    log.clear();
    QP_GL_CHECK(glEnable(GL_BLEND));
    glDisable(GL_BLEND);
    EXPECT_TRUE(log.errors().empty()) << "a call without error logs nothing";
}

TEST_F(GlErrorsGlTest, StateCheckWantsBlendingOffAndABlackTransparentClearColour)
{
    struct Case {
        const char* name;
        bool blend;
        float red;
        bool expected;
        int level;
        const char* message;
    };
    // A null message marks the row that must log nothing; its level of -1 is not looked at. The
    // other rows differ from it in one setting each, so the message belongs to that setting.
    const Case cases[] = {
        {"default", false, 0.f, true, -1, nullptr},
        {"blending", true, 0.f, false, BaseLogger::ELevel_Warning, "GL_BLEND is enabled"},
        {"clear colour", false, 0.5f, false, BaseLogger::ELevel_Error, "Clear color not default!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingLog log;
        if (c.blend)
            glEnable(GL_BLEND);
        glClearColor(c.red, 0.f, 0.f, 0.f);
        EXPECT_EQ(oal::checkGlState(), c.expected);
        if (c.message) {
            EXPECT_TRUE(log.has(c.level, kErrorsTag, c.message));
        } else {
            EXPECT_TRUE(log.messages().empty());
        }
        // Both settings go back in each round. Blending left on would carry over into the clear
        // colour row and make it fail for the wrong reason.
        glDisable(GL_BLEND);
        glClearColor(0.f, 0.f, 0.f, 0.f);
    }
}

TEST_F(GlErrorsGlTest, ExtensionsLoadOnceFromTheCurrentContext)
{
    // In a shared process an earlier test could have called init already, and isLoaded would be
    // true before this one starts.
    QP_IN_FRESH_PROCESS([&] {
        testsupport::RecordingLog log;
        EXPECT_FALSE(oal::Extensions::isLoaded());
        oal::Extensions::init();
        EXPECT_TRUE(oal::Extensions::isLoaded());
        const std::vector<std::string> list = oal::Extensions::extensionList();
        EXPECT_TRUE(oal::hasExtension(list, "GL_ARB_pixel_buffer_object"));
        EXPECT_EQ(list, oal::splitExtensionString(oal::Extensions::extensionString()));
        EXPECT_NE(oal::Extensions::glActiveTexture, nullptr);
        EXPECT_NE(oal::Extensions::glMapBuffer, nullptr);
        EXPECT_NE(oal::Extensions::glUnmapBuffer, nullptr);
        EXPECT_NE(oal::Extensions::glBlitFramebuffer, nullptr);
        EXPECT_FALSE(oal::Extensions::supportsEglImage()) << "a GL reports no EGL extensions";

        // Another context does not reload the table.
        oal::OpenglContext other(false);
        ASSERT_TRUE(other.create());
        // Runs after a second context was created. The list must be the one from the first init,
        // as a loaded table is kept.
        oal::Extensions::init();
        EXPECT_EQ(oal::Extensions::extensionList(), list);
        other.destroy();
        // Goes back to the fixture's context, as the other one has just been destroyed.
        m_context.makeCurrent();
        EXPECT_TRUE(log.warnings().empty());
    });
}

TEST(GlErrorsNoContextTest, ExtensionsWithoutAContextStayEmptyForGood)
{
    QP_IN_FRESH_PROCESS([&] {
        testsupport::RecordingLog log;
        // This init finds no context, warns, and still counts as the one load. The second init
        // below has a context and must leave the list empty all the same.
        oal::Extensions::init();
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, "./rendering/opengl/glextensions",
            "OpenGL extensions not available!!!"));
        EXPECT_TRUE(oal::Extensions::extensionList().empty());
        // EGL is needed only from here on, so the checks above also run on a machine without a
        // display.
        QP_REQUIRE_EGL();
        oal::OpenglContext context(false);
        ASSERT_TRUE(context.create());
        oal::Extensions::init();
        EXPECT_TRUE(oal::Extensions::extensionList().empty());
        EXPECT_FALSE(oal::Extensions::supportsEglImage());
        context.destroy();
    });
}

} // namespace
