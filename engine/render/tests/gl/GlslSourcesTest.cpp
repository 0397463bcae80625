/*
 * Draws with the shader sources that oal provides, the tile program and the debug line program,
 * and compares pixels. drawTile builds a fresh program, shows a texture of one texel on a quad
 * over the full target and leaves the picture there, so a tile test only picks inputs and reads
 * pixels. A target starts out white with zero alpha, and this is what pixels outside the drawn
 * shape must still show.
 */
#include "ShaderRenderTarget.h"

#include "render/gl/GlslShader.h"
#include "render/gl/GlslSources.h"
#include "render/gl/Lines.h"
#include "render/gl/Quad.h"
#include "render/gl/Shader.h"
#include "render/gl/ShaderProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using gltest::Rgba;
using testsupport::GlTest;

// Reads the same by rows and by columns, so the order of the elements makes no difference to it.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Rounding of the colour buffer may differ by one step.
testing::AssertionResult near(const Rgba& actual, const Rgba& expected)
{
    const int d[4]
        = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (int v : d) {
        if (std::abs(v) > 1)
            return testing::AssertionFailure() << actual << " is not " << expected;
    }
    return testing::AssertionSuccess();
}

struct ProgramDeleter {
    void operator()(oal::glsl_program* p) const { oal::glsl_destroy_program(p); }
};

class GlslSourcesTest : public GlTest {
protected:
    // Built as the painter builds it: sources, attribute locations, link, and
    // the sampler on unit 0 once.
    std::unique_ptr<oal::glsl_program, ProgramDeleter> tileProgram()
    {
        std::unique_ptr<oal::glsl_program, ProgramDeleter> p(oal::glsl_create_program());
        oal::glsl_set_vertex_source(
            p.get(), oal::kTileVertexSource, int(std::strlen(oal::kTileVertexSource)));
        EXPECT_FALSE(oal::glsl_has_error()) << oal::glsl_last_error();
        oal::glsl_set_fragment_source(
            p.get(), oal::kTileFragmentSource, int(std::strlen(oal::kTileFragmentSource)));
        EXPECT_FALSE(oal::glsl_has_error()) << oal::glsl_last_error();
        oal::glsl_bind_attribute(p.get(), 0, "aPosition");
        oal::glsl_bind_attribute(p.get(), 1, "aTextureCoord");
        oal::glsl_link(p.get());
        EXPECT_FALSE(oal::glsl_has_error()) << oal::glsl_last_error();
        oal::glsl_use(p.get());
        // The value stays with the program once it is written, so drawTile does not set it again.
        // The program has to be in use for the write.
        oal::glsl_set_uniform_int(p.get(), "sTexture", 0);
        oal::glsl_unuse(p.get());
        return p;
    }

    // A 10 x 10 target showing a texture of one BGRA texel through the tile
    // program; the strip's texture coordinates keep the picture upright.
    void drawTile(gltest::RenderTarget& target, const Rgba& bgra, int alpha, int highlight,
        const float matrix[16] = kIdentity)
    {
        auto p = tileProgram();
        auto texture = gltest::colorTexture(bgra);
        oal::Quad quad(-1.0f, -1.0f, 1.0f, 1.0f);
        float corners[8];
        oal::defaultTexCoords(corners);
        // corners holds four pairs of s and t, so corner i takes the entries 2i and 2i + 1.
        for (int i = 0; i < 4; ++i)
            quad.setTexCoord(i, 0, corners[i * 2], corners[i * 2 + 1]);
        target.render([&] {
            texture->bind();
            oal::glsl_use(p.get());
            oal::glsl_set_uniform_matrix4(p.get(), "aMatrix", matrix, false);
            oal::glsl_set_uniform_int(p.get(), "bAlpha", alpha);
            oal::glsl_set_uniform_int(p.get(), "bHighlight", highlight);
            quad.draw(0, 1);
            oal::glsl_unuse(p.get());
            texture->unbind();
        });
    }
};

TEST_F(GlslSourcesTest, TileBorderFadesOverTheOuterFifth)
{
    gltest::RenderTarget target(10, 10);
    // Blue, green, red, alpha bytes: the tile shows red 200, green 100, blue 50.
    drawTile(target, {50, 100, 200, 255}, 1, 0);
    // Pixel centres lie at texture coordinates 0.05, 0.15, ..., 0.95.
    struct Case {
        int x, y;
        std::uint8_t alpha;
    };
    // Alpha is the distance to the nearest edge divided by 0.2, at most 1. A distance of 0.15
    // gives 0.75, or 191 of 255, and 0.05 gives 0.25, or 64. Where two edges are near, the smaller
    // value counts and not the product: (9, 0) shows 64, whereas 0.25 x 0.25 would give 16.
    const Case cases[] = {
        {4, 5, 255}, // s 0.45, t 0.55: inside
        {1, 5, 191}, // s 0.15: 0.75
        {9, 0, 64}, // s 0.95, t 0.05: both 0.25
        {0, 1, 64}, // s 0.05 wins over t 0.15
        {8, 2, 191}, // s 0.85: 0.75
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(target.pixel(c.x, c.y), {200, 100, 50, c.alpha})) << c.x << ", " << c.y;

    gltest::RenderTarget opaque(10, 10);
    // With bAlpha at 0 there is no fade, so the texel's own alpha of 128 reaches even the corner
    // pixel that showed 64 above.
    drawTile(opaque, {50, 100, 200, 128}, 0, 0);
    EXPECT_TRUE(near(opaque.pixel(9, 0), {200, 100, 50, 128}));
}

TEST_F(GlslSourcesTest, HighlightDimsRedAndGreenAndTheMatrixPlacesTheTile)
{
    // Scales the quad to half its size around the centre, so it covers 2.5 to 7.5 of the 10
    // pixels. Pixel (5, 5) lies inside, and (0, 0) keeps the background.
    const float half[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gltest::RenderTarget target(10, 10);
    drawTile(target, {75, 150, 225, 40}, 0, 1, half);
    // Red goes from 225 to 150 and green from 150 to 100, two thirds of each, while blue stays at
    // 75. Alpha is 255 although the texel has 40.
    EXPECT_TRUE(near(target.pixel(5, 5), {150, 100, 75, 255}));
    EXPECT_EQ(target.pixel(0, 0), (Rgba{255, 255, 255, 0}));
}

TEST_F(GlslSourcesTest, DebugLinesTakeTheirColour)
{
    oal::ShaderProgram program;
    program.addShader(std::make_shared<oal::FragmentShader>(oal::kDebugLineFragmentSource));
    program.addShader(std::make_shared<oal::VertexShader>(oal::kDebugLineVertexSource));
    program.setAttribute("pos", 0);
    program.setUniformData("aMatrix", kIdentity, 16, 4, GL_FLOAT_MAT4);
    oal::Lines bar;
    bar.width = 1.0f;
    // A height of 0.1 lands at (0.1 + 1) x 5 = 5.5, the centre of pixel row 5. That row shows the
    // line and row 8 the background.
    bar.addSegment(-1.0f, 0.1f, 1.0f, 0.1f);

    gltest::RenderTarget target(10, 10);
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.7f};
    target.render([&] {
        // A failed assertion leaves only the lambda; the check of pixel (3, 5) then finds the
        // background and fails too.
        ASSERT_TRUE(program.bind());
        program.setUniform("color", red, 4);
        bar.draw(0);
        program.unbind();
    });
    // 0.7 x 255 is 178.5, which may be stored as 178 or 179, and near accepts both.
    EXPECT_TRUE(near(target.pixel(3, 5), {255, 0, 0, 179}));
    EXPECT_EQ(target.pixel(3, 8), (Rgba{255, 255, 255, 0}));
}

} // namespace
