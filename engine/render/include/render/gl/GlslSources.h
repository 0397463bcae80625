#pragma once

// The GLSL texts of the engine's own programs, embedded so that no shader
// file has to be found at run time. They keep to GLSL 1.10 (and compile as
// GLSL ES 1.00), with generic attributes and no fixed-function state.
namespace oal {

// The painter's tile program: one frame texture as a placed quad.
//   vertex:   attribute vec4 aPosition (location 0), attribute vec2
//             aTextureCoord (location 1), uniform mat4 aMatrix; position =
//             aMatrix x aPosition.
//   fragment: uniform sampler2D sTexture, uniform int bAlpha, uniform int
//             bHighlight. Frames hold blue, green, red, alpha bytes, so the
//             sample is read .bgra. bAlpha 1 fades the border linearly over
//             the outer fifth of the texture coordinates on every side;
//             bHighlight 1 dims red and green by 1.5 and makes the tile opaque.
extern const char* const kTileVertexSource;
extern const char* const kTileFragmentSource;

// The debug-line program: attribute vec4 pos (location 0), uniform mat4
// aMatrix, uniform vec4 color.
extern const char* const kDebugLineVertexSource;
extern const char* const kDebugLineFragmentSource;

} // namespace oal
