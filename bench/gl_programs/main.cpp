// Draws 500 frames of 640 x 480 through a frame buffer object with a program
// of three samplers and a few float uniforms, setting the textures and the
// per-frame uniforms again every frame as the GPU undistortion does, and then
// 500 frames of 64 tiles through the GLSL program module as the painter draws
// them. Prints milliseconds and heap allocations per frame once everything is
// built. The binds and parameter updates allocate nothing in steady state;
// on Mesa llvmpipe a draw from client-side arrays allocates about once inside
// the driver, which is what the figures show.

#include "AllocationCounter.h"

#include <foundation/image/ImageRawManaged.h>
#include <render/gl/FrameBufferObject.h>
#include <render/gl/GlslShader.h>
#include <render/gl/GlslSources.h>
#include <render/gl/OpenglContext.h>
#include <render/gl/Quad.h>
#include <render/gl/Shader.h>
#include <render/gl/ShaderProgram.h>
#include <render/gl/Texture2D.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
constexpr int kFrames = 500;
// Frames run before counting begins, so that one-off work such as driver set-up on first use stays
// out of the figures.
constexpr int kWarmUp = 5;
constexpr int kTiles = 64;

const char* const kVertex = "attribute vec2 aTextureCoord;\n"
                            "attribute vec4 aPosition;\n"
                            "varying vec2 vTextureCoord;\n"
                            "void main()\n"
                            "{\n"
                            "   gl_Position = aPosition;\n"
                            "   vTextureCoord = aTextureCoord;\n"
                            "}\n";

// The size terms cancel, leaving the interpolated coordinate with x multiplied by stretch. All
// three samplers are read at that one coordinate, whatever the size of their textures.
const char* const kFragment
    = "uniform sampler2D inputTexture;\n"
      "uniform sampler2D textureSlope;\n"
      "uniform sampler2D textureIntercept;\n"
      "uniform float inputWidth;\n"
      "uniform float inputHeight;\n"
      "uniform float stretch;\n"
      "varying vec2 vTextureCoord;\n"
      "void main()\n"
      "{\n"
      "   vec2 coord = vTextureCoord * vec2(stretch * inputWidth / inputWidth, "
      "inputHeight / inputHeight);\n"
      "   vec3 slope = texture2D(textureSlope, coord).rgb;\n"
      "   vec3 intercept = texture2D(textureIntercept, coord).rgb;\n"
      "   gl_FragColor = vec4(texture2D(inputTexture, coord).rgb * slope + intercept, 1.0);\n"
      "}\n";

// Builds an RGBA texture with a constant first channel, while the second and third follow x and y.
// The byte casts wrap at 256, so x = 300 stores 44.
std::shared_ptr<oal::Texture2D> texture(std::uint32_t width, std::uint32_t height, std::uint8_t value)
{
    auto image = std::make_shared<core::ImageRawManagedUChar4>(
        core::Size{width, height, 1}, core::EColorFormat_RGBA, true);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            *image->pixel(int(x), int(y)) = core::uchar4{value, std::uint8_t(x), std::uint8_t(y), 255};
    auto result = std::make_shared<oal::Texture2D>(image);
    result->setLinearFilter(true);
    return result;
}

void report(const char* what, std::chrono::steady_clock::time_point start, std::uint64_t allocated)
{
    // Waits for the queued GL work, so the time covers the drawing itself and not only the issuing
    // of commands.
    glFinish();
    const double ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%-28s %8.3f ms/frame  %6.2f allocations/frame\n", what, ms / kFrames, double(allocated) / kFrames);
}

void remapPasses()
{
    oal::ShaderProgram program;
    program.addShader(std::make_shared<oal::FragmentShader>(kFragment));
    program.addShader(std::make_shared<oal::VertexShader>(kVertex));
    // Attribute locations take effect when the program is linked, so they must be bound before
    // link(). The same 0 and 1 are handed to quad.draw() in the pass.
    program.bindAttributeLocation("aPosition", 0);
    program.bindAttributeLocation("aTextureCoord", 1);
    if (program.link() != oal::ShaderProgram::ELinkResult_Linked) {
        std::fprintf(stderr, "cannot link the remapping program\n");
        return;
    }
    const auto input = texture(kWidth, kHeight, 100);
    // Both maps are an eighth of the input in each direction, 80 x 60, so linear filtering has to
    // interpolate them across the output.
    const auto slope = texture(kWidth / 8, kHeight / 8, 200);
    const auto intercept = texture(kWidth / 8, kHeight / 8, 10);
    auto output = std::make_shared<oal::Texture2D>();
    output->setSize(kWidth, kHeight);
    oal::FrameBufferObject fbo;
    fbo.attach(0, output);
    const oal::Quad quad(-1.0f, -1.0f, 1.0f, 1.0f);
    // The names are built once, outside the pass. "textureIntercept" has 16 characters, more than
    // libstdc++ keeps inside a std::string, so building it for every frame would add an allocation
    // to the figure.
    const std::string inputName = "inputTexture";
    const std::string slopeName = "textureSlope";
    const std::string interceptName = "textureIntercept";
    const std::string widthName = "inputWidth";
    const std::string heightName = "inputHeight";
    const std::string stretchName = "stretch";

    auto pass = [&](int frame) {
        program.setUniform(widthName, float(kWidth));
        program.setUniform(heightName, float(kHeight));
        // Cycles through ten values from 1.000 to 1.009 (frame 13 gives 1.003), so two consecutive
        // passes never set the same stretch.
        program.setUniform(stretchName, 1.0f + 0.001f * float(frame % 10));
        glViewport(0, 0, GLsizei(kWidth), GLsizei(kHeight));
        fbo.bind(false);
        program.setTexture(inputName, input);
        program.setTexture(slopeName, slope);
        program.setTexture(interceptName, intercept);
        program.bind();
        quad.draw(0, 1);
        program.release();
        fbo.release();
    };
    for (int i = 0; i < kWarmUp; ++i)
        pass(i);
    // Drains the commands of the warm-up passes, which would otherwise be finished on the measured
    // time.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    allocations::start();
    for (int i = 0; i < kFrames; ++i)
        pass(i);
    // The arguments are evaluated before the call, so counting stops right after the last pass and
    // takes in neither the glFinish() nor the printf() of report().
    report("remap pass", start, allocations::stop());
}

void tileFrames()
{
    oal::glsl_program* program = oal::glsl_create_program();
    oal::glsl_set_vertex_source(program, oal::kTileVertexSource, int(std::strlen(oal::kTileVertexSource)));
    oal::glsl_set_fragment_source(
        program, oal::kTileFragmentSource, int(std::strlen(oal::kTileFragmentSource)));
    oal::glsl_bind_attribute(program, 0, "aPosition");
    oal::glsl_bind_attribute(program, 1, "aTextureCoord");
    oal::glsl_link(program);
    // The error state is read once, after the last set-up call. The program is a raw pointer, so
    // this early return has to destroy it just as the normal end does.
    if (oal::glsl_has_error()) {
        std::fprintf(stderr, "cannot link the tile program: %s\n", oal::glsl_last_error());
        oal::glsl_destroy_program(program);
        return;
    }
    const auto tile = texture(64, 64, 150);
    auto output = std::make_shared<oal::Texture2D>();
    output->setSize(kWidth, kHeight);
    oal::FrameBufferObject fbo;
    fbo.attach(0, output);
    // The quad is 0.2 wide and high, the same as the step between tile offsets below, so
    // neighbouring tiles meet without overlapping.
    oal::Quad quad(-0.1f, -0.1f, 0.1f, 0.1f);
    // Starts as the identity; the frames rewrite only elements 12 and 13, which hold the x and y
    // translation in OpenGL's column-major order.
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Target, texture and program are bound once per frame; only the uniforms and the draw call
    // repeat for each tile.
    auto frame = [&](int) {
        glViewport(0, 0, GLsizei(kWidth), GLsizei(kHeight));
        fbo.bind(true);
        tile->bind();
        oal::glsl_use(program);
        for (int i = 0; i < kTiles; ++i) {
            // Places the tiles in an 8 by 8 grid, column i % 8 and row i / 8. Tile 13 is column 5,
            // row 1, which gives the offset (0.2, -0.6).
            matrix[12] = -0.8f + 0.2f * float(i % 8);
            matrix[13] = -0.8f + 0.2f * float(i / 8);
            oal::glsl_set_uniform_matrix4(program, "aMatrix", matrix, false);
            oal::glsl_set_uniform_int(program, "bAlpha", 1);
            // Only the first tile is highlighted, so this uniform changes value twice per frame,
            // at tile 0 and again at tile 1.
            oal::glsl_set_uniform_int(program, "bHighlight", i == 0 ? 1 : 0);
            quad.draw(0, 1);
        }
        oal::glsl_unuse(program);
        tile->unbind();
        fbo.unbind();
    };
    for (int i = 0; i < kWarmUp; ++i)
        frame(i);
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    allocations::start();
    for (int i = 0; i < kFrames; ++i)
        frame(i);
    report("64 tiles", start, allocations::stop());
    oal::glsl_destroy_program(program);
}

} // namespace

int main()
{
    oal::OpenglContext context(false);
    if (!context.create()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The GL objects of each benchmark are released by the time it returns, so none of them
    // outlives the context destroyed below. A link failure in the first does not keep the second
    // from running.
    remapPasses();
    tileFrames();
    context.destroy();
    return 0;
}
