/*
 * Draws line segments through a minimal shader pair into an off-screen target and compares single
 * pixels with the ink and background colours. The fixture builds one program whose position
 * attribute sits at location 0; its render helper binds that program around the draw and
 * afterwards checks that the attribute array was left disabled. Segment coordinates are clip-space
 * values, because the vertex stage passes them through unchanged.
 */
#include "ShaderRenderTarget.h"

#include "render/gl/Lines.h"
#include "render/gl/Shader.h"
#include "render/gl/ShaderProgram.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using gltest::Rgba;
using testsupport::GlTest;

const Rgba kBackground{255, 255, 255, 0};
const Rgba kInk{0, 0, 0, 255};

class LinesTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this check keeps the
        // shader setup from running.
        if (IsSkipped())
            return;
        m_program.addShader(std::make_shared<oal::FragmentShader>(
            "#version 120\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n"));
        m_program.addShader(std::make_shared<oal::VertexShader>(
            "#version 120\nattribute vec4 pos;\nvoid main() { gl_Position = pos; }\n"));
        m_program.setAttribute("pos", 0);
    }

    // Draws into an 8 x 8 target whose pixel centres lie at odd eighths.
    void render(gltest::RenderTarget& target, const std::function<void()>& draw)
    {
        target.render([&] {
            ASSERT_TRUE(m_program.bind());
            draw();
            m_program.unbind();
            GLint enabled = 1;
            glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            EXPECT_EQ(enabled, 0);
        });
    }

    oal::ShaderProgram m_program;
};

TEST_F(LinesTest, DrawsEverySegmentWithItsWidth)
{
    oal::Lines lines;
    lines.width = 1.0f;
    // Row r has its centre at -1 + (2r + 1) / 8, which gives -0.875 for row 0 and 0.875 for index
    // 7.
    lines.addSegment(-1.0f, -0.875f, 1.0f, -0.875f); // along row 0
    lines.addSegment(0.875f, -1.0f, 0.875f, 1.0f); // along column 7
    gltest::RenderTarget target(8, 8);
    render(target, [&] { lines.draw(0); });
    EXPECT_EQ(target.pixel(3, 0), kInk);
    EXPECT_EQ(target.pixel(7, 5), kInk);
    EXPECT_EQ(target.pixel(3, 4), kBackground);
}

TEST_F(LinesTest, DrawsOneSegmentOrNothing)
{
    oal::Lines lines;
    lines.width = 3.0f;
    lines.addSegment(-1.0f, -0.875f, 1.0f, -0.875f);
    lines.addSegment(-1.0f, 0.125f, 1.0f, 0.125f); // along row 4, three rows wide
    gltest::RenderTarget target(8, 8);
    // Index 1 picks the second segment: centred on row 4 and three wide, it inks rows 3 to 5,
    // while row 0 of the first segment stays background.
    render(target, [&] { lines.drawSegment(0, 1); });
    EXPECT_EQ(target.pixel(2, 3), kInk);
    EXPECT_EQ(target.pixel(2, 4), kInk);
    EXPECT_EQ(target.pixel(2, 5), kInk);
    EXPECT_EQ(target.pixel(2, 0), kBackground);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 3.0f);

    gltest::RenderTarget untouched(8, 8);
    oal::Lines none;
    render(untouched, [&] {
        // An index equal to the segment count is one past the end.
        lines.drawSegment(0, lines.segments.size());
        none.draw(0);
    });
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(untouched.pixel(x, y), kBackground) << x << ", " << y;
    }
}

} // namespace
