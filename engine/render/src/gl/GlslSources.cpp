/*
 * Holds the GLSL text of two vertex/fragment program pairs as string constants: one draws a
 * textured tile, the other draws in a single colour. Adjacent string literals are joined into one
 * source, so every GLSL line carries its own newline. Values cross from vertex to fragment stage
 * by varying name, which must match in both strings. No source has a version line, so the old
 * attribute, varying and gl_FragColor dialect applies.
 */
#include "render/gl/GlslSources.h"

namespace oal {

// GLSL ES gives fragment shaders no default float precision, so they fail to compile there without
// this block. The newlines matter because a preprocessor directive ends at its line end.
#define QP_GLSL_PRECISION                                                                                    \
    "#ifdef GL_ES\n"                                                                                         \
    "precision mediump float;\n"                                                                             \
    "#endif\n"

const char* const kTileVertexSource = "attribute vec4 aPosition;\n"
                                      "attribute vec2 aTextureCoord;\n"
                                      "uniform mat4 aMatrix;\n"
                                      "varying vec2 vTextureCoord;\n"
                                      "void main()\n"
                                      "{\n"
                                      "    gl_Position = aMatrix * aPosition;\n"
                                      "    vTextureCoord = aTextureCoord;\n"
                                      "}\n";

// Swaps red and blue on sampling. With bAlpha at 1, alpha fades over the outer fifth of each edge:
// s = 0.1 and t = 0.5 give min(0.5, 1.0) = 0.5. bHighlight runs last and forces alpha to 1, so it
// cancels that fade. Both flags are ints and need the int overload of setUniform.
const char* const kTileFragmentSource
    = QP_GLSL_PRECISION "uniform sampler2D sTexture;\n"
                        "uniform int bAlpha;\n"
                        "uniform int bHighlight;\n"
                        "varying vec2 vTextureCoord;\n"
                        "float ramp(float v)\n"
                        "{\n"
                        "    if (v < 0.2)\n"
                        "        return v / 0.2;\n"
                        "    if (v > 0.8)\n"
                        "        return (1.0 - v) / 0.2;\n"
                        "    return 1.0;\n"
                        "}\n"
                        "void main()\n"
                        "{\n"
                        "    vec4 color = texture2D(sTexture, vTextureCoord).bgra;\n"
                        "    if (bAlpha == 1)\n"
                        "        color.a = min(ramp(vTextureCoord.s), ramp(vTextureCoord.t));\n"
                        "    if (bHighlight == 1)\n"
                        "        color = vec4(color.r / 1.5, color.g / 1.5, color.b / 1.0, 1.0);\n"
                        "    gl_FragColor = color;\n"
                        "}\n";

const char* const kDebugLineVertexSource = "attribute vec4 pos;\n"
                                           "uniform mat4 aMatrix;\n"
                                           "void main()\n"
                                           "{\n"
                                           "    gl_Position = aMatrix * pos;\n"
                                           "}\n";

const char* const kDebugLineFragmentSource = QP_GLSL_PRECISION "uniform vec4 color;\n"
                                                               "void main()\n"
                                                               "{\n"
                                                               "    gl_FragColor = color;\n"
                                                               "}\n";

#undef QP_GLSL_PRECISION

} // namespace oal
