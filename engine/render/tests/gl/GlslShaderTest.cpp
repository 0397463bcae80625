/*
 * Drives the glsl_ functions on oal::glsl_program records: sources are compiled into stages,
 * attributes get their locations, and the program is linked, used and given uniforms. Failures
 * raise an error flag with a text that belongs to no single record, so the fixture clears it
 * before each test. linkedProgram supplies a ready program and draw shows its effect as a pixel.
 * Attribute 0 is the position and 1 the texture coordinate, matching Quad::draw(0, 1).
 */
#include "ShaderRenderTarget.h"

#include "render/gl/GlslShader.h"
#include "render/gl/Quad.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using gltest::Rgba;
using testsupport::GlTest;

// All three uniforms feed the output, because a linker may drop those that do not. Reading
// weights[5] keeps the array at six elements. Uniforms start at 0 after a link, so while weights
// and pair are unset the pixel is just color.
const std::string kFragment
    = "#version 120\n"
      "uniform vec4 color;\n"
      "uniform float weights[6];\n"
      "uniform ivec2 pair;\n"
      "varying vec2 vTextureCoord;\n"
      "void main() {\n"
      "    float offQuad = step(2.0, vTextureCoord.x); // 0 on the quad, keeps the coordinates in use\n"
      "    gl_FragColor = color + vec4(weights[5] + float(pair.y) + offQuad);\n"
      "}\n";

// Frees the record through the library's own function. The pointers are locals of the test bodies,
// so they go before TearDown destroys the context.
struct ProgramDeleter {
    void operator()(oal::glsl_program* p) const { oal::glsl_destroy_program(p); }
};
using Program = std::unique_ptr<oal::glsl_program, ProgramDeleter>;

class GlslShaderTest : public GlTest {
protected:
    // The base class comes first because it creates the context. An error left by an earlier test
    // would otherwise be taken for one of this test.
    void SetUp() override
    {
        GlTest::SetUp();
        oal::glsl_clear_error();
    }

    // A linked program of the pass-through vertex stage and kFragment.
    Program linkedProgram()
    {
        Program p(oal::glsl_create_program());
        const std::string vertex = gltest::passThroughVertexSource();
        oal::glsl_set_vertex_source(p.get(), vertex.data(), int(vertex.size()));
        oal::glsl_set_fragment_source(p.get(), kFragment.data(), int(kFragment.size()));
        // Bound before the link, so that one link applies both locations; a bind afterwards would
        // link again.
        oal::glsl_bind_attribute(p.get(), 0, "aPosition");
        oal::glsl_bind_attribute(p.get(), 1, "aTextureCoord");
        oal::glsl_link(p.get());
        EXPECT_FALSE(oal::glsl_has_error()) << oal::glsl_last_error();
        EXPECT_TRUE(p->linked);
        return p;
    }

    Rgba draw(oal::glsl_program* p, const float color[4])
    {
        gltest::RenderTarget target(2, 2);
        target.render([&] {
            oal::glsl_use(p);
            // Uniforms are written to the program in use, so this has to stand between glsl_use
            // and glsl_unuse.
            oal::glsl_set_uniform_vec4(p, "color", color);
            oal::Quad(-1.0f, -1.0f, 1.0f, 1.0f).draw(0, 1);
            oal::glsl_unuse(p);
        });
        // The quad covers the whole 2 x 2 target, so one pixel speaks for all four.
        return target.pixel(1, 1);
    }
};

TEST_F(GlslShaderTest, CompileErrorsRaiseTheFlagWithTheCompilerLog)
{
    Program p(oal::glsl_create_program());
    ASSERT_NE(p->program, 0u);
    const std::string good = gltest::passThroughVertexSource();
    oal::glsl_set_vertex_source(p.get(), good.data(), int(good.size()));
    EXPECT_FALSE(oal::glsl_has_error()) << oal::glsl_last_error();
    EXPECT_NE(p->vertex_shader, 0u);

    const GLuint before = p->vertex_shader;
    const std::string broken = "#version 120\nvoid main() { gl_Position = ; }\n";
    oal::glsl_set_vertex_source(p.get(), broken.data(), int(broken.size()));
    EXPECT_TRUE(oal::glsl_has_error());
    EXPECT_GT(std::strlen(oal::glsl_last_error()), 0u);
    EXPECT_EQ(p->vertex_shader, before) << "a failed compile keeps the stage it had";

    // The length counts: only the first bytes of this text are the source.
    const std::string padded = good + "garbage that would not compile";
    // The length ends the source just before the garbage. No glsl_clear_error comes first, so a
    // good compile must also lower the flag that the broken one raised.
    oal::glsl_set_vertex_source(p.get(), padded.data(), int(good.size()));
    EXPECT_FALSE(oal::glsl_has_error()) << oal::glsl_last_error();
}

TEST_F(GlslShaderTest, UniformsAreWrittenByCountAndTheTableListsThem)
{
    Program p = linkedProgram();
    // color, weights and pair. The array is one entry, and its six elements appear in info.size.
    EXPECT_EQ(oal::glsl_uniform_count(p.get()), 3);
    oal::glsl_uniform_info info = {};
    oal::glsl_uniform_location(p.get(), "weights", &info);
    EXPECT_GE(info.location, 0);
    EXPECT_EQ(info.size, 6);
    EXPECT_EQ(info.type, GLenum(GL_FLOAT));

    oal::glsl_use(p.get());
    const float six[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    oal::glsl_set_uniform_floats(p.get(), "weights", 6, six); // an array of six
    const GLint ints[6] = {1, 2, 3, 4, 5, 6};
    oal::glsl_set_uniform_ints(p.get(), "pair", 2, ints);
    oal::glsl_set_uniform_ints(p.get(), "pair", 6, ints + 2); // writes nothing
    oal::glsl_unuse(p.get());

    GLfloat weights[6] = {};
    for (int i = 0; i < 6; ++i) {
        // Each array element has a location of its own, so the values are read back one by one.
        const std::string name = "weights[" + std::to_string(i) + "]";
        glGetUniformfv(p->program, glGetUniformLocation(p->program, name.c_str()), &weights[i]);
    }
    EXPECT_FLOAT_EQ(weights[0], 0.1f);
    EXPECT_FLOAT_EQ(weights[5], 0.6f);
    // These must be the values from the call with count 2. Had the call with count 6 written
    // anything, 3 and 4 would stand here.
    GLint pair[2] = {};
    glGetUniformiv(p->program, glGetUniformLocation(p->program, "pair"), pair);
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 2);

    oal::glsl_set_uniform_float(p.get(), "absent", 1.0f);
    EXPECT_TRUE(oal::glsl_has_error());
    EXPECT_STREQ(oal::glsl_last_error(), "The parameter absent not exists or is not used\n");
}

TEST_F(GlslShaderTest, UsageErrorsOfAnUnlinkedProgramAreReported)
{
    Program p(oal::glsl_create_program());
    // The record has no stages either, so color is unknown as well. The message is about the link,
    // which shows that the link is checked before the name.
    oal::glsl_set_uniform_float(p.get(), "color", 1.0f);
    EXPECT_STREQ(oal::glsl_last_error(), "Program object was not linked before!\n");
    // Cleared so that the same text below can only come from the next call.
    oal::glsl_clear_error();
    EXPECT_EQ(oal::glsl_attribute_location(p.get(), "aPosition"), -1);
    EXPECT_STREQ(oal::glsl_last_error(), "Program object was not linked before!\n");
    oal::glsl_set_uniform_int(p.get(), "color", 1);
    EXPECT_TRUE(oal::glsl_has_error());

    // A missing record makes everything a no-op.
    oal::glsl_clear_error();
    oal::glsl_link(nullptr);
    oal::glsl_use(nullptr);
    oal::glsl_set_uniform_float(nullptr, "color", 1.0f);
    oal::glsl_destroy_program(nullptr);
    EXPECT_EQ(oal::glsl_attribute_location(nullptr, "aPosition"), -1);
    EXPECT_EQ(oal::glsl_uniform_count(nullptr), 0);
    EXPECT_EQ(oal::glsl_clone_program(nullptr), nullptr);
    // Null is not a usage error: unlike the unlinked record above, none of these calls raises the
    // flag.
    EXPECT_FALSE(oal::glsl_has_error());
}

TEST_F(GlslShaderTest, BindingAnAttributeAfterTheLinkRelinks)
{
    Program p(oal::glsl_create_program());
    const std::string vertex = gltest::passThroughVertexSource();
    oal::glsl_set_vertex_source(p.get(), vertex.data(), int(vertex.size()));
    oal::glsl_set_fragment_source(p.get(), kFragment.data(), int(kFragment.size()));
    // The program has two attributes, so a linker numbering them from 0 would not arrive at 3. The
    // location must come from this call.
    oal::glsl_bind_attribute(p.get(), 3, "aTextureCoord"); // recorded only
    EXPECT_FALSE(p->linked);
    oal::glsl_link(p.get());
    EXPECT_EQ(oal::glsl_attribute_location(p.get(), "aTextureCoord"), 3);

    // GL applies a new attribute location only when it links, so reading 4 afterwards proves that
    // this call linked again.
    oal::glsl_bind_attribute(p.get(), 4, "aTextureCoord");
    EXPECT_EQ(oal::glsl_attribute_location(p.get(), "aTextureCoord"), 4);
}

TEST_F(GlslShaderTest, ProgramsDrawAndTheirClonesDrawTheSame)
{
    Program p = linkedProgram();
    const float color[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_EQ(draw(p.get(), color), (Rgba{51, 102, 153, 204}));

    Program clone(oal::glsl_clone_program(p.get()));
    ASSERT_TRUE(clone);
    EXPECT_NE(clone->program, p->program);
    EXPECT_TRUE(clone->linked);
    // The clone needs the same locations as its source, because the quad feeds its arrays to 0 and
    // 1.
    EXPECT_EQ(glGetAttribLocation(clone->program, "aTextureCoord"), 1);
    EXPECT_EQ(glGetAttribLocation(clone->program, "aPosition"), 0);
    // The stages are shared: the clone outlives its source.
    p.reset();
    EXPECT_EQ(draw(clone.get(), color), (Rgba{51, 102, 153, 204}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlslShaderTest, ANewSourceReplacesTheStage)
{
    Program p = linkedProgram();
    // color stays in the expression because draw sets it by name, and a name the program does not
    // use would raise the error flag.
    const std::string red = "#version 120\nuniform vec4 color;\nvoid main() { gl_FragColor = vec4(1.0, 0.0, "
                            "0.0, 1.0) + 0.0 * color; }\n";
    oal::glsl_set_fragment_source(p.get(), red.data(), int(red.size()));
    oal::glsl_link(p.get());
    EXPECT_FALSE(oal::glsl_has_error()) << oal::glsl_last_error();
    GLint attached = 0;
    glGetProgramiv(p->program, GL_ATTACHED_SHADERS, &attached);
    // One vertex and one fragment stage. With the old fragment shader still attached beside the
    // new one it would be 3.
    EXPECT_EQ(attached, 2);
    const float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(draw(p.get(), color), (Rgba{255, 0, 0, 255}));
}

TEST_F(GlslShaderTest, TheProgramStackKeepsSixtyFourLevels)
{
    // One program more than the stack has levels, so the last push meets a full stack.
    std::vector<Program> programs;
    for (int i = 0; i < 65; ++i)
        programs.push_back(linkedProgram());

    for (int i = 0; i < 65; ++i) {
        oal::glsl_use(programs[std::size_t(i)].get());
        // Returns the new depth: 1 for the first push, 64 for i = 63, and 64 again for i = 64.
        EXPECT_EQ(oal::glsl_push_program(), std::min(i + 1, 64));
    }
    // The 65th push replaced the top entry, so the pops run from it downwards.
    for (int i = 64; i >= 1; --i) {
        oal::glsl_pop_program();
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        // The first pop, with i = 64, gives program 64, which took the place of program 63. The
        // next, with i = 63, gives program 62, and so on down to program 0 for i = 1.
        const std::size_t expected = i == 64 ? 64 : std::size_t(i - 1);
        EXPECT_EQ(GLuint(current), programs[expected]->program) << "pop " << 65 - i;
    }
    oal::glsl_pop_program(); // empty: nothing changes
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), programs[0]->program);
    // GL only marks a program for deletion while it is in use, so it is released before the vector
    // destroys it.
    oal::glsl_use_none();
}

TEST_F(GlslShaderTest, ShaderFilesAreReadAsTheyAre)
{
    testsupport::TempDir dir;
    const std::string path = (dir / "shade.vert").string();
    {
        // Binary mode keeps the \r\n line ends as written on every platform. The stream closes
        // with this scope, so the text is in the file before it is loaded.
        std::ofstream file(path, std::ios::binary);
        file << "#version 120\r\nattribute vec4 aPosition;\r\nvoid main() { gl_Position = aPosition; }\r\n";
    }
    Program p(oal::glsl_create_program());
    oal::glsl_load_shader_file(p.get(), path.c_str(), GL_VERTEX_SHADER);
    EXPECT_FALSE(oal::glsl_has_error()) << oal::glsl_last_error();
    EXPECT_NE(p->vertex_shader, 0u);

    // The file exists and was just read without error, so the message can only be about the type.
    oal::glsl_load_shader_file(p.get(), path.c_str(), GL_GEOMETRY_SHADER);
    EXPECT_STREQ(oal::glsl_last_error(), "Wrong shader type !\n");
    const std::string missing = (dir / "missing.frag").string();
    oal::glsl_load_shader_file(p.get(), missing.c_str(), GL_FRAGMENT_SHADER);
    EXPECT_EQ(std::string(oal::glsl_last_error()), "Can not open the shader file \"" + missing + "\" \n");
    // 2 is neither GL_VERTEX_SHADER nor GL_FRAGMENT_SHADER; the type is refused here just as it is
    // for a file.
    oal::glsl_set_shader_source(p.get(), "x", 1, 2);
    EXPECT_STREQ(oal::glsl_last_error(), "Wrong shader type !\n");
}

} // namespace
