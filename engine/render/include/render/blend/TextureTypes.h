#pragma once

#include "render/gl/GlHeaders.h"

#include <cstdint>

namespace rendering {

// Sizes of one pasted frame: the display size is the full camera frame at
// which it is drawn, the image size the pixels actually uploaded (smaller
// while the live image is subsampled).
struct Dimensions {
    std::int32_t displayWidth = 0;
    std::int32_t displayHeight = 0;
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
};

// How frame textures are made.
struct Options {
    // Four-channel colour frames; grey frames otherwise.
    bool enableColors = true;
    // Textures of exactly the frame's size instead of cells of a power-of-two grid.
    bool nonPowerOfTwo = false;
};

// How frame pixels travel to a texture.
struct TextureFormat {
    GLenum format = GL_RGBA;
    GLint internalFormat = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
    GLint unpackAlignment = 1;
};

// An integer rectangle by its corners, in frame pixels.
struct TileRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// A rectangle of texture coordinates by its corners.
struct TexRect {
    float s0 = 0.f;
    float t0 = 0.f;
    float s1 = 1.f;
    float t1 = 1.f;
};

// The sub-rectangle that stands for the whole frame when drawing.
constexpr TileRect kWholeFrame{-2, -2, -1, -1};

} // namespace rendering
