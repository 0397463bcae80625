/*
 * Takes shader programs through compiling, linking, binding and drawing, and judges them by result
 * codes, logged messages and pixels read back. Shaders, attribute locations, uniforms and textures
 * are collected on the program object, and bind links it if needed and applies what is stored.
 * Settings made on a bound program differ: a uniform takes effect at once, while textures, texture
 * units and attributes wait for the next bind. The helpers join a given fragment stage to a
 * pass-through vertex stage and fill the target with one quad, so a single pixel shows what the
 * fragment stage computed.
 */
#include "ShaderRenderTarget.h"

#include "render/gl/Quad.h"
#include "render/gl/Shader.h"
#include "render/gl/ShaderProgram.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::Rgba;
using testsupport::GlTest;

const char* const kTag = "./rendering/opengl/shader";

// Expects declarations as GLSL text placed before main and color as a GLSL expression of type
// vec4. The varying carries the texture coordinate from the vertex stage.
std::string fragmentSource(const std::string& declarations, const std::string& color)
{
    return "#version 120\nvarying vec2 vTextureCoord;\n" + declarations
        + "\nvoid main() {\n    gl_FragColor = " + color + ";\n}\n";
}

// A program of the pass-through vertex stage and the given fragment stage,
// with the quad's attributes at 0 and 1.
std::unique_ptr<oal::ShaderProgram> makeProgram(const std::string& fragment)
{
    auto program = std::make_unique<oal::ShaderProgram>();
    program->addShader(std::make_shared<oal::FragmentShader>(fragment));
    program->addShader(std::make_shared<oal::VertexShader>(gltest::passThroughVertexSource()));
    program->setAttribute("aPosition", 0);
    program->setAttribute("aTextureCoord", 1);
    return program;
}

// Spans clip space from -1 to 1 and so covers the whole target. Passes locations 0 and 1, which
// have to match those set in makeProgram.
void drawFullQuad()
{
    oal::Quad(-1.0f, -1.0f, 1.0f, 1.0f).draw(0, 1);
}

// Runs whileBound between bind and draw, so a value set there reaches a program that is already in
// use. The pixel is read after the program was unbound and the rendering has ended.
Rgba renderCentre(oal::ShaderProgram& program, const std::function<void()>& whileBound = {})
{
    gltest::RenderTarget target(4, 4);
    target.render([&] {
        EXPECT_TRUE(program.bind());
        // The default argument is empty, and calling an empty std::function throws.
        if (whileBound)
            whileBound();
        drawFullQuad();
        program.unbind();
    });
    return target.pixel(2, 2);
}

class ShaderProgramTest : public GlTest { };

TEST_F(ShaderProgramTest, ShaderThatDoesNotCompileGivesTwoAndLogsSourceAndCompilerLog)
{
    testsupport::RecordingLog log;
    // The statement lacks its semicolon, so no GLSL compiler can accept it.
    const std::string broken = "#version 120\nvoid main() { gl_FragColor = vec4(1.0) }\n";
    oal::ShaderProgram program;
    program.addShader(std::make_shared<oal::FragmentShader>(broken));

    EXPECT_EQ(program.link(), oal::ShaderProgram::ELinkResult_CompileFailed);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Cannot compile shader: " + broken));
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 2u);
    // Searching backwards from position 0 can match nowhere but at the start, which makes this a
    // prefix test. The text behind the prefix comes from the driver, so no more than its presence
    // is checked.
    EXPECT_EQ(errors[1].rfind("Compilation error: ", 0), 0u);
    EXPECT_GT(errors[1].size(), std::string("Compilation error: ").size()) << "the compiler's log is missing";

    // Still dirty with the shader pending: the next bind tries again and fails.
    log.clear();
    EXPECT_TRUE(program.isDirty());
    EXPECT_FALSE(program.bind());
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "Could not link"));
    EXPECT_FALSE(program.isBound());
}

TEST_F(ShaderProgramTest, LinkFailureGivesThreeAndLogsTheLinkerLog)
{
    testsupport::RecordingLog log;
    // Compiles, but the function it calls is defined nowhere.
    oal::ShaderProgram program;
    program.addShader(std::make_shared<oal::FragmentShader>(
        "#version 120\nvec4 shade();\nvoid main() { gl_FragColor = shade(); }\n"));
    program.addShader(std::make_shared<oal::VertexShader>(gltest::passThroughVertexSource()));

    EXPECT_EQ(program.link(), oal::ShaderProgram::ELinkResult_LinkFailed);
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Cannot link shaders!");
    EXPECT_EQ(errors[1].rfind("Link error: ", 0), 0u);
    // The GL program object exists even though linking failed.
    EXPECT_NE(program.id(), 0u);
}

TEST_F(ShaderProgramTest, RetryAfterAFixedShaderLinksWithEachStageOnce)
{
    auto fragment = std::make_shared<oal::FragmentShader>("#version 120\nvoid main() { broken }\n");
    oal::ShaderProgram program;
    program.addShader(std::make_shared<oal::VertexShader>(gltest::passThroughVertexSource()));
    // The fragment shader is added last, so the vertex shader has its turn before the compile
    // failure. The retry must neither attach that stage twice nor lose it, hence the count of 2
    // further down.
    program.addShader(fragment);
    program.setAttribute("aPosition", 0);
    program.setAttribute("aTextureCoord", 1);
    ASSERT_EQ(program.link(), oal::ShaderProgram::ELinkResult_CompileFailed);

    // The program shares ownership of this shader object, so changing its source is enough and no
    // second addShader is needed.
    fragment->source = fragmentSource("", "vec4(0.2, 0.4, 0.6, 0.8)");
    EXPECT_EQ(program.link(), oal::ShaderProgram::ELinkResult_Linked);
    GLint attached = 0;
    glGetProgramiv(program.id(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 2);
    // The bytes are the colour times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153 and 0.8 gives
    // 204.
    EXPECT_EQ(renderCentre(program), (Rgba{51, 102, 153, 204}));

    // A clone has the stage and source but no GL object of its own.
    EXPECT_NE(fragment->id(), 0u);
    const std::shared_ptr<oal::Shader> copy = fragment->clone();
    EXPECT_EQ(copy->getShaderType(), GLenum(GL_FRAGMENT_SHADER));
    EXPECT_EQ(copy->source, fragment->source);
    EXPECT_EQ(copy->id(), 0u);
}

// One kind of uniform: how GLSL declares it, an expression that turns its value into a colour, the
// call that sets it and the pixel that must result.
struct UniformCase {
    const char* name;
    std::string declaration;
    std::string color;
    // Receives the program as an argument, so the same call can run on an unbound and on a bound
    // one.
    std::function<void(oal::ShaderProgram&)> set;
    Rgba expected;
};

std::vector<UniformCase> uniformCases()
{
    // Byte values k / 255 survive the trip through the colour buffer exactly.
    static const float f[16]
        = {0.2f, 0.4f, 0.6f, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.6f, 0.2f, 1.0f, 0.4f};
    // The lambdas use both arrays after this function has returned, so the arrays need static
    // storage.
    static const int i[4] = {10, 20, 30, 40};
    // Integers are divided by 255 in the shader, so 77 comes back as byte 77. For mat3, m[0][1] is
    // f[1] = 0.4, m[1][0] is f[3] = 0.8 and m[2][2] is f[8] = 0.2, which gives 102, 204, 51. A
    // transposed upload would swap the first two. For mat4, m[3] is f[12] to f[15], the last
    // column.
    return {
        {"float", "uniform float u;", "vec4(u, 0.0, 0.0, 1.0)",
            [](oal::ShaderProgram& p) { p.setUniform("u", 0.6f); }, {153, 0, 0, 255}},
        {"vec2", "uniform vec2 u;", "vec4(u, 0.0, 1.0)",
            [](oal::ShaderProgram& p) { p.setUniform("u", f, 2); }, {51, 102, 0, 255}},
        {"vec3", "uniform vec3 u;", "vec4(u, 1.0)", [](oal::ShaderProgram& p) { p.setUniform("u", f, 3); },
            {51, 102, 153, 255}},
        {"vec4", "uniform vec4 u;", "u", [](oal::ShaderProgram& p) { p.setUniform("u", f, 4); },
            {51, 102, 153, 204}},
        {"int", "uniform int u;", "vec4(float(u) / 255.0, 0.0, 0.0, 1.0)",
            [](oal::ShaderProgram& p) { p.setUniform("u", 77); }, {77, 0, 0, 255}},
        {"ivec2", "uniform ivec2 u;", "vec4(vec2(u) / 255.0, 0.0, 1.0)",
            [](oal::ShaderProgram& p) { p.setUniform("u", i, 2); }, {10, 20, 0, 255}},
        {"ivec3", "uniform ivec3 u;", "vec4(vec3(u) / 255.0, 1.0)",
            [](oal::ShaderProgram& p) { p.setUniform("u", i, 3); }, {10, 20, 30, 255}},
        {"ivec4", "uniform ivec4 u;", "vec4(u) / 255.0",
            [](oal::ShaderProgram& p) { p.setUniform("u", i, 4); }, {10, 20, 30, 40}},
        // Matrices arrive in column order, untransposed.
        {"mat2", "uniform mat2 m;", "vec4(m[0], m[1])",
            [](oal::ShaderProgram& p) { p.setUniformData("m", f, 4, 4, GL_FLOAT_MAT2); },
            {51, 102, 153, 204}},
        {"mat3", "uniform mat3 m;", "vec4(m[0][1], m[1][0], m[2][2], 1.0)",
            [](oal::ShaderProgram& p) { p.setUniformData("m", f, 9, 4, GL_FLOAT_MAT3); },
            {102, 204, 51, 255}},
        {"mat4", "uniform mat4 m;", "m[3]",
            [](oal::ShaderProgram& p) { p.setUniformData("m", f, 16, 4, GL_FLOAT_MAT4); },
            {153, 51, 255, 102}},
    };
}

TEST_F(ShaderProgramTest, UniformsOfEveryKindReachTheProgramWhetherSetBeforeOrWhileBound)
{
    for (const UniformCase& c : uniformCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<oal::ShaderProgram> stored = makeProgram(fragmentSource(c.declaration, c.color));
        c.set(*stored); // kept until the bind
        EXPECT_EQ(renderCentre(*stored), c.expected);

        // A fresh program, so the value cannot be left over from the one that stored it before the
        // bind.
        std::unique_ptr<oal::ShaderProgram> immediate = makeProgram(fragmentSource(c.declaration, c.color));
        // The setter runs when bind is already done and no other bind follows before the draw, so
        // the value has to go to GL directly.
        EXPECT_EQ(renderCentre(*immediate, [&] { c.set(*immediate); }), c.expected);
    }
}

TEST_F(ShaderProgramTest, UniformValuesTheProgramCannotTakeAreReportedAndSkipped)
{
    const float five[5] = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    const int flag = 1;
    // A uniform that was never set is zero, so b stays false once its value is refused and the
    // expression picks u. Red in the result therefore shows that u arrived.
    std::unique_ptr<oal::ShaderProgram> program
        = makeProgram(fragmentSource("uniform vec4 u;\nuniform bool b;", "b ? vec4(1.0) : u"));
    // Five floats fit no vector type, yet this call and the next two are merely stored; the
    // complaint comes when bind applies them.
    program->setUniform("u", five, 5);
    program->setUniformData("b", &flag, 1, 4, GL_BOOL);
    program->setUniform("missing", 1.0f);
    // Null data and a negative count are refused by the call itself through its result, without
    // waiting for a bind.
    EXPECT_FALSE(program->setUniformData("u", nullptr, 4, 4, GL_FLOAT));
    EXPECT_FALSE(program->setUniformData("u", five, -1, 4, GL_FLOAT));

    // Created after the values were stored, so the warnings found in it must stem from the bind
    // and not from the setters.
    testsupport::RecordingLog log;
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // The remaining parameters are still applied.
    EXPECT_EQ(renderCentre(*program, [&] { program->setUniform("u", red, 4); }), (Rgba{255, 0, 0, 255}));
    const std::vector<std::string> warnings = log.warnings();
    // Searches for each message instead of comparing the whole list, so neither the order nor
    // further warnings matter here.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Cannot handle this length"), warnings.end());
    // The number is GL_BOOL, 0x8B56, printed in decimal.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Not supported parameter type 35670 (b)"),
        warnings.end());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Location missing not available"), warnings.end());
}

TEST_F(ShaderProgramTest, TexturesTakeTheLowestUnitsNotClaimedExplicitlyInNameOrder)
{
    std::unique_ptr<oal::ShaderProgram> program
        = makeProgram(fragmentSource("uniform sampler2D a;\nuniform sampler2D b;\nuniform sampler2D c;",
            "vec4(texture2D(a, vTextureCoord).r, texture2D(b, vTextureCoord).g, texture2D(c, "
            "vTextureCoord).b, 1.0)"));
    auto red = gltest::colorTexture({255, 0, 0, 255});
    auto green = gltest::colorTexture({0, 255, 0, 255});
    auto blue = gltest::colorTexture({0, 0, 255, 255});
    // Set before a to show that names decide and not the order of calls: b claims unit 0, so a
    // gets 1 and c gets 2.
    program->setTexture("c", blue);
    program->setTexture("a", red);
    program->setTextureUnit("b", 0); // bound by the caller
    // The program knows a unit for b but no texture, so the caller has to give the texture that
    // unit and bind it before the draw.
    green->setUnit(0);

    gltest::RenderTarget target(4, 4);
    GLint units[3] = {-1, -1, -1};
    target.render([&] {
        green->bind();
        ASSERT_TRUE(program->bind());
        // Reads the sampler values that GL holds, so the uniforms are checked as well as the units
        // stored in the textures.
        glGetUniformiv(program->id(), glGetUniformLocation(program->id(), "a"), &units[0]);
        glGetUniformiv(program->id(), glGetUniformLocation(program->id(), "b"), &units[1]);
        glGetUniformiv(program->id(), glGetUniformLocation(program->id(), "c"), &units[2]);
        drawFullQuad();
        program->unbind();
        green->unbind();
    });
    EXPECT_EQ(red->getUnit(), 1);
    EXPECT_EQ(blue->getUnit(), 2);
    EXPECT_EQ(units[0], 1);
    EXPECT_EQ(units[1], 0);
    EXPECT_EQ(units[2], 2);
    // Each texture supplies one channel, so white appears only if all three samplers read the
    // right one.
    EXPECT_EQ(target.pixel(1, 1), (Rgba{255, 255, 255, 255}));
}

TEST_F(ShaderProgramTest, RemovingATextureKeepsTheOthersOnConsecutiveUnits)
{
    std::unique_ptr<oal::ShaderProgram> program
        = makeProgram(fragmentSource("uniform sampler2D a;\nuniform sampler2D b;\nuniform sampler2D c;",
            "texture2D(a, vTextureCoord) + texture2D(b, vTextureCoord) + texture2D(c, vTextureCoord)"));
    auto a = gltest::colorTexture({255, 0, 0, 255});
    auto b = gltest::colorTexture({0, 255, 0, 255});
    auto c = gltest::colorTexture({0, 0, 255, 255});
    program->setTexture("a", a);
    program->setTexture("b", b);
    program->setTexture("c", c);
    // The sum has an alpha of 3, which is clamped to 1 and reads as 255.
    EXPECT_EQ(renderCentre(*program), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(c->getUnit(), 2);

    // A null texture removes the entry. Green drops out of the sum, and c moves down from unit 2
    // to unit 1 to close the gap.
    program->setTexture("b", nullptr);
    EXPECT_EQ(renderCentre(*program), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(a->getUnit(), 0);
    EXPECT_EQ(c->getUnit(), 1);
}

TEST_F(ShaderProgramTest, AttributeLocationsTakeEffectAtTheFirstLinkOnly)
{
    std::unique_ptr<oal::ShaderProgram> program
        = makeProgram(fragmentSource("", "vec4(vTextureCoord, 0.0, 1.0)"));
    // Replaces the location 1 set by makeProgram; nothing is linked yet, so the first link uses 5.
    program->setAttribute("aTextureCoord", 5);
    ASSERT_EQ(program->link(), oal::ShaderProgram::ELinkResult_Linked);
    EXPECT_EQ(glGetAttribLocation(program->id(), "aTextureCoord"), 5);

    // Linked, and no shader added since: the new location is bound but not linked.
    program->setAttribute("aTextureCoord", 6);
    // Answers Linked again although the location differs. GL applies attribute bindings when a
    // program is linked, so the query keeps giving 5 until a real link takes place.
    ASSERT_EQ(program->link(), oal::ShaderProgram::ELinkResult_Linked);
    EXPECT_EQ(glGetAttribLocation(program->id(), "aTextureCoord"), 5);
}

TEST_F(ShaderProgramTest, BindAndUnbindStatesAreAnnounced)
{
    testsupport::RecordingLog log;
    oal::ShaderProgram never;
    EXPECT_FALSE(never.unbind()); // no GL program yet, no warning
    EXPECT_TRUE(log.warnings().empty());

    // No shaders: an empty program, no link call, and the GL reports using it.
    oal::ShaderProgram empty;
    EXPECT_TRUE(empty.bind());
    EXPECT_NE(empty.id(), 0u);
    // Using a program that was never linked is a GL error. It is logged, yet bind still answers
    // true.
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./rendering/opengl/errors", "glUseProgram(m_id)"));
    empty.unbind();

    // Drops the messages of the empty program, so the list compared at the end starts from here.
    log.clear();
    std::unique_ptr<oal::ShaderProgram> program = makeProgram(fragmentSource("uniform vec4 u;", "u"));
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    gltest::RenderTarget target(2, 2);
    target.render([&] {
        ASSERT_TRUE(program->bind());
        // The shader declares no t, so applying it at the second bind leads to the two warnings
        // about a missing location.
        program->setTexture("t", gltest::colorTexture({0, 0, 0, 0}));
        program->setAttribute("aPosition", 0);
        program->setTextureUnit("t", 3);
        // Produces no warning, unlike the three settings before it, because a uniform can be
        // applied to a bound program right away.
        program->setUniform("u", blue, 4);
        // A second bind applies what is pending.
        EXPECT_TRUE(program->bind());
        drawFullQuad();
        EXPECT_TRUE(program->unbind());
    });
    EXPECT_EQ(target.pixel(0, 0), (Rgba{0, 0, 255, 255}));
    // The program is already unbound, so this logs a warning but still answers true. Without a GL
    // program, as with never, the answer is false.
    EXPECT_TRUE(program->unbind());
    // Compares the complete list, so order counts and an additional warning fails the test. The
    // first three come from the setters, the next three from the second bind and the last from the
    // second unbind.
    EXPECT_EQ(log.warnings(),
        (std::vector<std::string>{"Already bound, texture set on next bind...",
            "Already bound, attributes applied on next bind...",
            "Already bound, texture unit set on next bind...", "Already bound, continuing anyway...",
            "Location does not exist: t", "Location does not exist: t", "Not bound..."}));
}

} // namespace
