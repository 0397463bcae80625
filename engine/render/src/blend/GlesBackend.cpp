/*
 * Draws baked tiles and debug lines with shader programs held in a GlesPrograms that the caller
 * passes in. The tile program is built first; then a pass is begun, its tiles are drawn and the
 * pass is ended. Pass 0 lays the tiles down opaque, and a later pass blends them with faded
 * borders over that. The debug line program is created when the first debug item is drawn, and the
 * release function drops both.
 */
#include "render/blend/GlesBackend.h"

#include "foundation/logging/BaseLogger.h"
#include "render/blend/DebugItem.h"
#include "render/gl/ColourOnlyWrites.h"
#include "render/gl/GlErrors.h"
#include "render/gl/Lines.h"
#include "render/gl/Quad.h"
#include "render/gl/Shader.h"
#include "render/gl/ShaderProgram.h"

#include <QMatrix4x4>

#include <cmath>
#include <cstring>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.OpenGLES";
// These numbers tie the shader attributes to the vertex data: they are bound to names when the
// programs are built and passed again when drawing, so both places must use the same ones.
constexpr int kPositionAttribute = 0;
constexpr int kTexCoordAttribute = 1;

const char* const kTileVertexSourceText = "#version 120\n"
                                          "attribute vec4 aPosition;\n"
                                          "attribute vec2 aTextureCoord;\n"
                                          "uniform mat4 aMatrix;\n"
                                          "varying vec2 vTextureCoord;\n"
                                          "void main() {\n"
                                          "    gl_Position = aMatrix * aPosition;\n"
                                          "    vTextureCoord = aTextureCoord;\n"
                                          "}\n";

// The border fades linearly over the outer fifth of the texture on each side.
// A frame's own alpha channel holds the baker's weight mask, not coverage:
// the opaque pass draws it fully opaque, or the mask would stay in the
// framebuffer and the window would show it through the picture.
const char* const kTileFragmentSource
    = "#version 120\n"
      "uniform sampler2D sTexture;\n"
      "uniform int bAlpha;\n"
      "uniform int bHighlight;\n"
      "varying vec2 vTextureCoord;\n"
      "float ramp(float v) {\n"
      "    if (v < 0.2) return v / 0.2;\n"
      "    if (v > 0.8) return (1.0 - v) / 0.2;\n"
      "    return 1.0;\n"
      "}\n"
      "void main() {\n"
      "    vec4 colour = texture2D(sTexture, vTextureCoord).bgra;\n"
      "    if (bAlpha == 1)\n"
      "        colour.a = min(ramp(vTextureCoord.s), ramp(vTextureCoord.t));\n"
      "    else\n"
      "        colour.a = 1.0;\n"
      "    if (bHighlight == 1)\n"
      "        colour = vec4(colour.r / 1.5, colour.g / 1.5, colour.b, 1.0);\n"
      "    gl_FragColor = colour;\n"
      "}\n";

const char* const kLineVertexSource = "#version 120\n"
                                      "attribute vec4 pos;\n"
                                      "uniform mat4 aMatrix;\n"
                                      "void main() {\n"
                                      "    gl_Position = aMatrix * pos;\n"
                                      "}\n";

const char* const kLineFragmentSource = "#version 120\n"
                                        "uniform vec4 color;\n"
                                        "void main() {\n"
                                        "    gl_FragColor = color;\n"
                                        "}\n";

constexpr GLfloat kRed[4] = {1.0f, 0.0f, 0.0f, 0.7f};
constexpr GLfloat kBlue[4] = {0.3f, 0.3f, 1.0f, 0.7f};
constexpr GLfloat kGreen[4] = {0.0f, 1.0f, 0.0f, 0.7f};

constexpr double kPi = 3.14159265358979323846;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// The projection followed by the placement of a drawn object.
QMatrix4x4 placed(const QMatrix4x4& projection, float x, float y, float degrees)
{
    // Each QMatrix4x4 call multiplies from the right, so a vertex is rotated about its own origin
    // first, then moved, then projected. Swapping the two calls would swing the object round the
    // scene's origin.
    QMatrix4x4 matrix = projection;
    matrix.translate(x, y, 0.0f);
    matrix.rotate(degrees, 0.0f, 0.0f, 1.0f);
    return matrix;
}

} // namespace

const char* glesTileVertexSource()
{
    return kTileVertexSourceText;
}

TextureFormat glesTextureFormat(bool colour, bool alpha, bool aligned)
{
    TextureFormat format;
    // GL_RGBA is the number after GL_RGB, so adding 1 selects it. Without colour the format is
    // luminance and the alpha flag has no effect.
    const GLenum pixels = colour ? GLenum(GL_RGB + (alpha ? 1 : 0)) : GLenum(GL_LUMINANCE);
    format.format = pixels;
    format.internalFormat = GLint(pixels);
    format.type = GL_UNSIGNED_BYTE;
    // The alignment has to match how rows lie in memory: after a row of 10 RGB pixels, 30 bytes,
    // the next one starts at byte 32 with alignment 8 but at byte 30 with alignment 1.
    format.unpackAlignment = aligned ? 8 : 1;
    return format;
}

void glesBuildTileProgram(GlesPrograms& programs)
{
    oal::glsl_program* program = oal::glsl_create_program();
    // Cleared before each step, so that an error found afterwards belongs to that step and not to
    // an earlier one.
    oal::glsl_clear_error();
    oal::glsl_set_vertex_source(program, kTileVertexSourceText, int(std::strlen(kTileVertexSourceText)));
    if (oal::glsl_has_error())
        logger().logError(kTag, "Cannot compile vertex shader: %s", oal::glsl_last_error());
    oal::glsl_clear_error();
    oal::glsl_set_fragment_source(program, kTileFragmentSource, int(std::strlen(kTileFragmentSource)));
    if (oal::glsl_has_error())
        logger().logError(kTag, "Cannot compile fragment shader: %s", oal::glsl_last_error());
    oal::glsl_clear_error();
    // Attribute numbers take effect at link time, so they are bound before the link.
    oal::glsl_bind_attribute(program, kPositionAttribute, "aPosition");
    oal::glsl_bind_attribute(program, kTexCoordAttribute, "aTextureCoord");
    oal::glsl_link(program);
    // A successful link may leave a warning in the log: only a program that
    // did not link is given up.
    if (!program || !program->linked) {
        logger().logError(kTag, "Cannot link shader: %s", oal::glsl_last_error());
        oal::glsl_destroy_program(program);
        // A null tile program makes glesDrawTile return at once, so a failed build leaves the
        // tiles undrawn.
        program = nullptr;
    }
    oal::glsl_use(program);
    oal::glsl_set_uniform_int(program, "sTexture", 0);
    oal::glsl_unuse(program);
    programs.tile = program;
}

void glesBeginPass(GlesPrograms& programs, int pass)
{
    oal::glsl_use(programs.tile);
    if (pass != 0) {
        QP_GL_CHECK(glEnable(GL_BLEND));
        // Keeps the alpha of 1 that the opaque pass wrote; the fading border alpha serves as blend
        // factor and would otherwise end up in the framebuffer.
        QP_GL_CHECK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE));
        QP_GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    } else {
        QP_GL_CHECK(glDisable(GL_BLEND));
    }
}

void glesEndPass(GlesPrograms& programs)
{
    oal::glsl_unuse(programs.tile);
    QP_GL_CHECK(glDisable(GL_BLEND));
    QP_GL_CHECK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
}

void glesDrawTile(const Utilities::Types::Basic::pose2& placement, const TileRect& quad,
    const TexRect& texCoords, const QMatrix4x4& projection, oal::glsl_program* program, int pass,
    const DebugItem* debugItem)
{
    if (!program)
        return;
    oal::Quad tile;
    // Corners run in rows, not round the edge: 0 and 1 share y0, 2 and 3 share y1. Texture
    // coordinates and vertices must keep the same numbering, or the picture is twisted.
    tile.setTexCoord(0, 0, texCoords.s0, texCoords.t0);
    tile.setTexCoord(1, 0, texCoords.s1, texCoords.t0);
    tile.setTexCoord(2, 0, texCoords.s0, texCoords.t1);
    tile.setTexCoord(3, 0, texCoords.s1, texCoords.t1);
    tile.setVertex(0, float(quad.x0), float(quad.y0), 0.0f);
    tile.setVertex(1, float(quad.x1), float(quad.y0), 0.0f);
    tile.setVertex(2, float(quad.x0), float(quad.y1), 0.0f);
    tile.setVertex(3, float(quad.x1), float(quad.y1), 0.0f);

    const QMatrix4x4 matrix
        = placed(projection, float(placement.x), float(placement.y), float(placement.phi * 180.0 / kPi));
    // The shader divides red and green by 1.5 for a highlighted tile and sets alpha to 1, so in a
    // blended pass such a tile covers what lies below without a faded border.
    const GLint highlight = debugItem && debugItem->highlightEnabled && debugItem->highlighted ? 1 : 0;

    oal::glsl_set_uniform_matrix4(program, "aMatrix", matrix.constData(), false);
    // A pass other than 0 fades the border: at s = 0.1 and t = 0.5 the ramps give 0.5 and 1, and
    // the smaller one, 0.5, becomes alpha.
    oal::glsl_set_uniform_1i(program, "bAlpha", pass != 0 ? 1 : 0);
    oal::glsl_set_uniform_1i(program, "bHighlight", highlight);
    tile.draw(kPositionAttribute, kTexCoordAttribute);
}

void glesDrawDebugItem(GlesPrograms& programs, const DebugItem* debugItem, const QMatrix4x4& projection)
{
    if (!debugItem)
        return;
    // Built once and kept in programs, so later items reuse it until glesReleasePrograms drops it.
    if (!programs.debugLines) {
        programs.debugLines = std::make_shared<oal::ShaderProgram>();
        programs.debugLines->addShader(std::make_shared<oal::FragmentShader>(kLineFragmentSource));
        programs.debugLines->addShader(std::make_shared<oal::VertexShader>(kLineVertexSource));
        programs.debugLines->setAttribute("pos", kPositionAttribute);
    }

    using Utilities::Types::Basic::pose2;
    // Copies, since transformPose is applied in place and the item must keep its own poses for the
    // next draw.
    pose2 pose = debugItem->absPose;
    pose2 poseB = debugItem->debugPoseB;
    pose2 poseA = debugItem->debugPoseA;
    Utilities::Types::Basic::transformPose(pose, debugItem->frameToPixel);
    Utilities::Types::Basic::transformPose(poseB, debugItem->frameToPixel);
    Utilities::Types::Basic::transformPose(poseA, debugItem->frameToPixel);

    const QMatrix4x4 matrix
        = placed(projection, float(pose.x), float(pose.y), float(debugItem->absPose.phi * 180.0 / kPi));

    oal::Lines crossBar;
    crossBar.width = 10.0f;
    crossBar.addSegment(-5.0f, 0.0f, 5.0f, 0.0f);
    oal::Lines toB;
    toB.width = 5.0f;
    // Both lines start at the item's own origin, and their end points are read in its placed and
    // rotated axes.
    toB.addSegment(0.0f, 0.0f, float(poseB.x), float(poseB.y));
    oal::Lines toA;
    toA.width = 5.0f;
    toA.addSegment(0.0f, 0.0f, float(poseA.x), float(poseA.y));

    oal::ShaderProgram& program = *programs.debugLines;
    // Needs a name: an unnamed temporary would be destroyed at the end of this line instead of
    // staying alive while the lines are drawn.
    const oal::ColourOnlyWrites colourOnly;
    QP_GL_CHECK(glEnable(GL_BLEND));
    QP_GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    program.setUniformData("aMatrix", matrix.constData(), 16, int(sizeof(GLfloat)), GL_FLOAT_MAT4);
    if (program.bind()) {
        program.setUniform("color", kRed, 4);
        toA.draw(kPositionAttribute);
        program.setUniform("color", kBlue, 4);
        toB.draw(kPositionAttribute);
        program.setUniform("color", kGreen, 4);
        crossBar.draw(kPositionAttribute);
    }
    program.unbind();
    QP_GL_CHECK(glDisable(GL_BLEND));
}

// Afterwards no tile is drawn until glesBuildTileProgram has run again, while the line program
// comes back by itself with the next debug item.
void glesReleasePrograms(GlesPrograms& programs)
{
    oal::glsl_destroy_program(programs.tile);
    programs.tile = nullptr;
    programs.debugLines.reset();
}

std::shared_ptr<core::ImageBase> glesReadImage(const TextureRef&)
{
    logger().logError(kTag, "Not implemented yet for OpenGL ES");
    return {};
}

} // namespace rendering
