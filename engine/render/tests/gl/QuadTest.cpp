/*
 * Checks the geometry of a four-vertex quad on the CPU, then draws it to see which texel lands on
 * which pixel. A vertex is four floats, x, y, z and w, stored in triangle-strip order. Texture
 * coordinates come in sets of four pairs, so vertex i of set s starts at s * 8 + i * 2. The
 * geometry tests need no GL, while the drawing tests run on the GL fixture and read pixels back
 * from a small target.
 */
#include "ShaderRenderTarget.h"

#include "render/gl/Quad.h"
#include "render/gl/Shader.h"
#include "render/gl/ShaderProgram.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using gltest::Rgba;
using testsupport::GlTest;

struct Extent {
    float x0, x1, y0, y1;
};

// Finds the box around the four points as vertexPoint gives them, that is, after the division by
// w. The starting bounds lie far outside the tested values, so the first vertex replaces them.
Extent extent(const oal::Quad& quad)
{
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (int i = 0; i < 4; ++i) {
        const oal::QuadPoint p = quad.vertexPoint(i);
        e.x0 = std::min(e.x0, p.x);
        e.x1 = std::max(e.x1, p.x);
        e.y0 = std::min(e.y0, p.y);
        e.y1 = std::max(e.y1, p.y);
    }
    return e;
}

// Expects eight floats in xy, the x and y of each vertex in storage order; z must be 0 and w must
// be 1.
void expectVertices(const oal::Quad& quad, const std::vector<float>& xy)
{
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quad.vertices[i * 4 + 0], xy[std::size_t(i * 2)]);
        EXPECT_FLOAT_EQ(quad.vertices[i * 4 + 1], xy[std::size_t(i * 2 + 1)]);
        EXPECT_FLOAT_EQ(quad.vertices[i * 4 + 2], 0.0f);
        EXPECT_FLOAT_EQ(quad.vertices[i * 4 + 3], 1.0f);
    }
}

TEST(Quad, ConstructorsLayTheVerticesOutAsAStrip)
{
    const float p0[2] = {1, 2};
    const float p1[2] = {3, 5};
    expectVertices(oal::Quad(), {0, 0, 0, 0, 0, 0, 0, 0});
    // The second coordinate changes fastest: corners (1, 2) and (3, 5) give (1, 2), (1, 5), (3,
    // 2), (3, 5). The two triangles of the strip then share the edge from vertex 1 to vertex 2.
    expectVertices(oal::Quad(1.0f, 2.0f, 3.0f, 5.0f), {1, 2, 1, 5, 3, 2, 3, 5});
    expectVertices(oal::Quad(640, 480), {0, 0, 0, 480, 640, 0, 640, 480});
    // The last two values of the rectangle are a size, not a corner: 10 + 30 = 40 and 20 + 40 =
    // 60.
    expectVertices(oal::Quad(oal::QuadRect{10, 20, 30, 40}), {10, 20, 10, 60, 40, 20, 40, 60});
    expectVertices(oal::Quad(p0, p1), {1, 2, 1, 5, 3, 2, 3, 5});

    const oal::Quad quad(1.0f, 2.0f, 3.0f, 5.0f);
    // The constructors' set 0 is not what defaultTexCoords gives: vertex 0 has (0, 1) here and (0,
    // 0) there.
    const std::vector<float> set0(quad.texCoords, quad.texCoords + 8);
    EXPECT_EQ(set0, (std::vector<float>{0, 1, 1, 1, 0, 0, 1, 0}));
    float corners[8];
    oal::defaultTexCoords(corners);
    EXPECT_EQ(std::vector<float>(corners, corners + 8), (std::vector<float>{0, 0, 0, 1, 1, 0, 1, 1}));
}

TEST(Quad, AspectFitCentresThePictureWithoutDistortion)
{
    struct Case {
        int width, height;
        float aspect;
        Extent expected;
    };
    // The extents follow r = height / (width * aspect). Up to 1 it scales x, as in 480 / 640 =
    // 0.75 and 400 / (400 * 2) = 0.5; above 1 its inverse scales y, as in 480 / 640 for the tall
    // case. The other axis fills -1 to 1.
    const Case cases[] = {
        {640, 480, 1.0f, {-0.75f, 0.75f, -1.0f, 1.0f}},
        {480, 640, 1.0f, {-1.0f, 1.0f, -0.75f, 0.75f}},
        {400, 400, 2.0f, {-0.5f, 0.5f, -1.0f, 1.0f}},
        {100, 100, 1.0f, {-1.0f, 1.0f, -1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.aspect);
        const Extent e = extent(oal::Quad(c.width, c.height, c.aspect));
        EXPECT_NEAR(e.x0, c.expected.x0, 1e-6);
        EXPECT_NEAR(e.x1, c.expected.x1, 1e-6);
        EXPECT_NEAR(e.y0, c.expected.y0, 1e-6);
        EXPECT_NEAR(e.y1, c.expected.y1, 1e-6);
    }
    // Vertex 0 is the top left corner.
    const oal::QuadPoint first = oal::Quad(640, 480, 1.0f).vertexPoint(0);
    EXPECT_FLOAT_EQ(first.x, -0.75f);
    // The aspect constructor starts at the larger y, while the corner constructors start at the
    // first y they are given.
    EXPECT_FLOAT_EQ(first.y, 1.0f);
}

TEST(Quad, TransformAreaAndVertexAccess)
{
    oal::Quad quad(0.0f, 0.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(quad.area(), 6.0f);
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    quad.transform(scale);
    // Doubling both x and y multiplies the area by 4, from 2 * 3 = 6 to 24.
    EXPECT_FLOAT_EQ(quad.area(), 24.0f);

    // Column order: the last column translates.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1};
    quad.transform(translate);
    // The scale took vertex 3 from (2, 3) to (4, 6), and the translation adds (5, 7). Read row by
    // row, the matrix would have changed w instead.
    EXPECT_FLOAT_EQ(quad.vertexPoint(3).x, 9.0f);
    EXPECT_FLOAT_EQ(quad.vertexPoint(3).y, 13.0f);

    // Projected points divide by w, and so does the area.
    const float w[4] = {2, 2, 2, 2};
    // Gives all four vertices a w of 2, so 9 becomes 4.5 and the area falls by 2 * 2, from 24 to
    // 6.
    quad.setVertexColumn(3, w);
    EXPECT_FLOAT_EQ(quad.vertexPoint(3).x, 4.5f);
    EXPECT_FLOAT_EQ(quad.area(), 6.0f);

    oal::Quad other(1, 1);
    float before[16];
    quad.getVertices(before);
    const std::vector<float> texBefore(quad.texCoords, quad.texCoords + 32);
    quad.setTexCoord(2, 1, 0.25f, 0.75f);
    // Only the vertices change hands; the texture coordinate written just before stays in quad.
    quad.swapVertices(other);
    EXPECT_FLOAT_EQ(quad.vertexPoint(3).x, 1.0f);
    EXPECT_FLOAT_EQ(other.vertexPoint(3).x, 4.5f);
    EXPECT_FLOAT_EQ(quad.texCoords[1 * 8 + 2 * 2], 0.25f);
    EXPECT_FLOAT_EQ(quad.texCoords[1 * 8 + 2 * 2 + 1], 0.75f);

    other.setVertices(before);
    // The restored vertices carry a w of 2, so finding 1 in the fourth place shows that setVertex
    // resets w.
    other.setVertex(1, 8.0f, 9.0f, 1.0f);
    EXPECT_FLOAT_EQ(other.vertexData()[4 * 1 + 2], 1.0f);
    EXPECT_FLOAT_EQ(other.vertexData()[4 * 1 + 3], 1.0f);

    // Indices outside the four vertices and sets are ignored.
    const oal::Quad copy = other;
    other.setVertex(4, 1.0f, 1.0f, 1.0f);
    other.setVertex(-1, 1.0f, 1.0f, 1.0f);
    other.setTexCoord(0, 4, 1.0f, 1.0f);
    other.setVertexColumn(7, w);
    EXPECT_EQ(std::vector<float>(other.vertices, other.vertices + 16),
        std::vector<float>(copy.vertices, copy.vertices + 16));
    EXPECT_FLOAT_EQ(other.vertexPoint(9).x, 0.0f);
}

class QuadDrawTest : public GlTest { };

TEST_F(QuadDrawTest, DrawsTheTextureThroughItsCoordinatesAndLeavesNoArrayEnabled)
{
    oal::ShaderProgram program;
    program.addShader(std::make_shared<oal::FragmentShader>(
        "#version 120\nuniform sampler2D image;\nvarying vec2 vTextureCoord;\n"
        "void main() { gl_FragColor = texture2D(image, vTextureCoord); }\n"));
    program.addShader(std::make_shared<oal::VertexShader>(gltest::passThroughVertexSource()));
    program.setAttribute("aPosition", 0);
    program.setAttribute("aTextureCoord", 1);

    // Texel (x, y) of a 2 x 2 picture; row 0 is the bottom row.
    const Rgba texels[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 0, 255}}};
    program.setTexture("image", gltest::colorTexture(2, 2, [&](int x, int y) { return texels[y][x]; }));

    // A quad from (-1, -1) to (1, 1) with the corners (0, 0), (0, 1), (1, 0),
    // (1, 1) in strip order shows the picture upright; the constructors' set 0
    // gives the strip's vertices (0, 1), (1, 1), (0, 0), (1, 0), which turns it
    // a quarter: output (x, y) shows texel (y, 1 - x).
    oal::Quad upright(-1.0f, -1.0f, 1.0f, 1.0f);
    float corners[8];
    oal::defaultTexCoords(corners);
    for (int i = 0; i < 4; ++i)
        upright.setTexCoord(i, 2, corners[i * 2], corners[i * 2 + 1]);
    const oal::Quad turned(-1.0f, -1.0f, 1.0f, 1.0f);

    struct Case {
        const char* name;
        const oal::Quad& quad;
        int set;
        bool turned;
    };
    const Case cases[] = {{"set 2, upright", upright, 2, false}, {"set 0, turned", turned, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gltest::RenderTarget target(2, 2);
        target.render([&] {
            ASSERT_TRUE(program.bind());
            // After the position, draw takes one attribute location per texture coordinate set,
            // and -1 leaves a set out. For set 2 the array is {-1, -1, 1, -1}, which feeds that
            // set to location 1.
            const int tex[4] = {c.set == 0 ? 1 : -1, -1, c.set == 2 ? 1 : -1, -1};
            c.quad.draw(0, tex[0], tex[1], tex[2], tex[3]);
            program.unbind();
            for (GLuint attribute : {0u, 1u}) {
                GLint enabled = 1;
                glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
                EXPECT_EQ(enabled, 0) << "attribute " << attribute;
            }
        });
        for (int y = 0; y < 2; ++y) {
            // Turned, pixel (0, 0) has to show texels[1][0], which is blue; upright, it shows
            // texels[0][0], which is red.
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(target.pixel(x, y), c.turned ? texels[1 - x][y] : texels[y][x]) << x << ", " << y;
        }
    }
}

TEST_F(QuadDrawTest, ClientArraysAreUsedEvenWithAnArrayBufferBound)
{
    oal::ShaderProgram program;
    program.addShader(std::make_shared<oal::FragmentShader>(
        "#version 120\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n"));
    program.addShader(std::make_shared<oal::VertexShader>(gltest::passThroughVertexSource()));
    program.setAttribute("aPosition", 0);

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // While a buffer is bound here, glVertexAttribPointer takes its pointer as an offset into that
    // buffer. To draw from the quad's own memory the binding has to be set aside, and the query
    // after the draw expects it back.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    gltest::RenderTarget target(2, 2);
    target.render([&] {
        ASSERT_TRUE(program.bind());
        oal::Quad(0.0f, 0.0f, 1.0f, 1.0f).draw(0);
        program.unbind();
    });
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), buffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    // Only the top right quarter is covered.
    EXPECT_EQ(target.pixel(1, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(target.pixel(0, 0), (Rgba{255, 255, 255, 0}));
}

} // namespace
