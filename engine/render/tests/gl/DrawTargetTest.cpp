/*
 * Checks that oal::hasDrawTarget() is true only while the calling thread has a current context
 * with a complete framebuffer bound. The first test takes one framebuffer from unbound through
 * empty to complete; the second asks from a thread without a context.
 */
#include "GlTestContext.h"

#include "render/gl/DrawTarget.h"
#include "render/gl/GlHeaders.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using gltest::GlTest;

class DrawTargetTest : public GlTest { };

TEST_F(DrawTargetTest, OnlyABoundCompleteFramebufferIsATarget)
{
    ASSERT_TRUE(m_context.makeCurrent());
    // The engine's contexts have no surface, hence no default framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_FALSE(oal::hasDrawTarget());

    GLuint colour = 0;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    EXPECT_FALSE(oal::hasDrawTarget()) << "nothing attached";
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // Storage has to come first: a renderbuffer without a size would leave the framebuffer
    // incomplete.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    EXPECT_TRUE(oal::hasDrawTarget());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawTargetTest, AThreadWithoutAContextHasNoTarget)
{
    // Starts as true, so the check fails if the thread does not write its answer.
    bool target = true;
    std::thread([&target] { target = oal::hasDrawTarget(); }).join();
    EXPECT_FALSE(target);
}

} // namespace
