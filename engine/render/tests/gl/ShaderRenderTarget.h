#pragma once

// Draws into a small texture through a frame buffer object and reads the
// pixels back, for the tests of programs and geometry.

#include "testsupport/GlTestContext.h"

#include "foundation/image/ImageRawManaged.h"
#include "render/gl/FrameBufferObject.h"
#include "render/gl/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

namespace gltest {

struct Rgba {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Rgba& x, const Rgba& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c)
    {
        return out << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
    }
};

// Positions on attribute 0, texture coordinates on attribute 1.
inline const char* passThroughVertexSource()
{
    return "#version 120\n"
           "attribute vec4 aPosition;\n"
           "attribute vec2 aTextureCoord;\n"
           "varying vec2 vTextureCoord;\n"
           "void main() {\n"
           "    gl_Position = aPosition;\n"
           "    vTextureCoord = aTextureCoord;\n"
           "}\n";
}

// A texture of one colour, or of the given pixels in rows from the bottom.
inline std::shared_ptr<oal::Texture2D> colorTexture(
    std::uint32_t width, std::uint32_t height, const std::function<Rgba(int x, int y)>& color)
{
    auto image = std::make_shared<core::ImageRawManagedUChar4>(
        core::Size{width, height, 1}, core::EColorFormat_RGBA);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgba c = color(int(x), int(y));
            *image->pixel(int(x), int(y)) = {c.r, c.g, c.b, c.a};
        }
    }
    return std::make_shared<oal::Texture2D>(image);
}

inline std::shared_ptr<oal::Texture2D> colorTexture(const Rgba& color)
{
    return colorTexture(1, 1, [color](int, int) { return color; });
}

// An RGBA texture of width x height as colour attachment 0.
class RenderTarget {
public:
    RenderTarget(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_texture(std::make_shared<oal::Texture2D>())
    {
        m_texture->setSize(std::uint32_t(width), std::uint32_t(height));
        m_fbo.attach(0, m_texture);
    }

    // Clears to (1, 1, 1, 0), runs draw with the viewport on the target.
    void render(const std::function<void()>& draw)
    {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_TRUE(m_fbo.bind(true));
        glViewport(0, 0, m_width, m_height);
        draw();
        m_fbo.unbind();
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    Rgba pixel(int x, int y)
    {
        const std::shared_ptr<core::ImageBase> image = m_fbo.getImage(1, 1, 4, x, y);
        if (!image) {
            ADD_FAILURE() << "no pixels read";
            return {};
        }
        const core::uchar4 p = *static_cast<core::ImageRawManagedUChar4&>(*image).pixel(0, 0);
        return {p.x, p.y, p.z, p.w};
    }

    oal::FrameBufferObject& fbo() { return m_fbo; }
    const std::shared_ptr<oal::Texture2D>& texture() const { return m_texture; }

private:
    int m_width;
    int m_height;
    std::shared_ptr<oal::Texture2D> m_texture;
    oal::FrameBufferObject m_fbo;
};

} // namespace gltest
