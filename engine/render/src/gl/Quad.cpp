/*
 * Stores four homogeneous vertices and four sets of texture coordinates, and draws them as a
 * triangle strip from client memory. The constructors all go through setRectangle, which fixes the
 * vertex order 0 (x0,y0), 1 (x0,y1), 2 (x1,y0), 3 (x1,y1). Transforms change the vertices in place
 * and leave w undivided; reading a point or the area divides by it.
 */
#include "render/gl/Quad.h"

#include "QuadArrayBinding.h"
#include "render/gl/GlErrors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace oal {

namespace {

// Vertices, texture sets and vertex components all number four, so one check serves all three.
bool validIndex(int index)
{
    return index >= 0 && index < 4;
}

} // namespace

Quad::Quad()
{
    setRectangle(0, 0, 0, 0);
}

Quad::Quad(float x0, float y0, float x1, float y1)
{
    setRectangle(x0, y0, x1, y1);
}

Quad::Quad(int width, int height)
{
    setRectangle(0, 0, float(width), float(height));
}

Quad::Quad(const QuadRect& rect)
{
    setRectangle(float(rect.x), float(rect.y), float(rect.x + rect.width), float(rect.y + rect.height));
}

Quad::Quad(const float p0[2], const float p1[2])
{
    setRectangle(p0[0], p0[1], p1[0], p1[1]);
}

Quad::Quad(int width, int height, float aspect)
{
    // setRectangle runs s along y, so the image width ends up vertical and r is the extent in x
    // over that in y. For 200 by 100 and aspect 1, r = 0.5 gives x from -0.5 to 0.5 and y from 1
    // to -1. Width and aspect must not be zero.
    const float r = (float(height) / float(width)) / aspect;
    float sx = 1.0f;
    float sy = 1.0f;
    if (r < 1.0f)
        sx = r;
    else
        sy = 1.0f / r;
    setRectangle(-sx, sy, sx, -sy);
}

void Quad::setRectangle(float x0, float y0, float x1, float y1)
{
    // Only set 0 gets coordinates; the other three become zero, so custom ones must be set after
    // this call.
    std::fill(std::begin(texCoords), std::end(texCoords), 0.0f);
    const float strip[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    std::copy(std::begin(strip), std::end(strip), texCoords);
    setVertex(0, x0, y0, 0);
    setVertex(1, x0, y1, 0);
    setVertex(2, x1, y0, 0);
    setVertex(3, x1, y1, 0);
}

void Quad::setTexCoord(int vertex, int set, float u, float v)
{
    if (!validIndex(vertex) || !validIndex(set))
        return;
    // Each set takes eight floats: set 1, vertex 2 lands at 12 and 13.
    texCoords[set * 8 + vertex * 2] = u;
    texCoords[set * 8 + vertex * 2 + 1] = v;
}

void Quad::setVertex(int index, float x, float y, float z)
{
    if (!validIndex(index))
        return;
    float* vertex = vertices + index * 4;
    vertex[0] = x;
    vertex[1] = y;
    vertex[2] = z;
    vertex[3] = 1.0f;
}

void Quad::setVertex(int index, const float p[2])
{
    setVertex(index, p[0], p[1], 0.0f);
}

void Quad::setVertexColumn(int component, const float values[4])
{
    if (!validIndex(component))
        return;
    // Writes one component across all vertices, for example every y with component 1.
    for (int i = 0; i < 4; ++i)
        vertices[i * 4 + component] = values[i];
}

void Quad::setVertices(const float values[16])
{
    std::memcpy(vertices, values, sizeof vertices);
}

void Quad::getVertices(float out[16]) const
{
    std::memcpy(out, vertices, sizeof vertices);
}

QuadPoint Quad::vertexPoint(int index) const
{
    if (!validIndex(index))
        return {};
    // Requires a nonzero w; an index out of range returned an empty point above.
    const float* vertex = vertices + index * 4;
    return {vertex[0] / vertex[3], vertex[1] / vertex[3]};
}

void Quad::swapVertices(Quad& other)
{
    std::swap_ranges(std::begin(vertices), std::end(vertices), std::begin(other.vertices));
}

void Quad::transform(const float m[16])
{
    for (int i = 0; i < 4; ++i) {
        float* vertex = vertices + i * 4;
        // Every row reads all four old components, so the results are collected before overwriting
        // the vertex. The matrix is column-major, with the translation in m[12] to m[14].
        float result[4];
        for (int row = 0; row < 4; ++row)
            result[row] = m[row] * vertex[0] + m[4 + row] * vertex[1] + m[8 + row] * vertex[2]
                + m[12 + row] * vertex[3];
        std::copy(std::begin(result), std::end(result), vertex);
    }
}

float Quad::area() const
{
    // The strip order 0, 1, 2, 3 crosses itself; the outline runs 0, 1, 3, 2.
    const int outline[4] = {0, 1, 3, 2};
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const QuadPoint a = vertexPoint(outline[i]);
        const QuadPoint b = vertexPoint(outline[(i + 1) % 4]);
        // Shoelace sum: a 2 by 3 rectangle from the origin adds up to -12, and half its absolute
        // value is 6. The sign only reflects the winding.
        sum += a.x * b.y - b.x * a.y;
    }
    return 0.5f * std::fabs(sum);
}

void Quad::draw(int positionAttribute, int tex0, int tex1, int tex2, int tex3) const
{
    // A negative attribute skips its texture set. The position attribute is not checked and must
    // be valid.
    const int texAttributes[4] = {tex0, tex1, tex2, tex3};
    ClientArrayScope clientArrays;
    const GLuint position = GLuint(positionAttribute);
    QP_GL_CHECK(glVertexAttribPointer(position, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices));
    QP_GL_CHECK(glEnableVertexAttribArray(position));
    for (int set = 0; set < 4; ++set) {
        if (texAttributes[set] < 0)
            continue;
        const GLuint attribute = GLuint(texAttributes[set]);
        QP_GL_CHECK(
            glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), texCoords + set * 8));
        QP_GL_CHECK(glEnableVertexAttribArray(attribute));
    }
    QP_GL_CHECK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
    QP_GL_CHECK(glDisableVertexAttribArray(position));
    for (int set = 0; set < 4; ++set) {
        if (texAttributes[set] >= 0)
            QP_GL_CHECK(glDisableVertexAttribArray(GLuint(texAttributes[set])));
    }
}

void defaultTexCoords(float out[8])
{
    // Here s follows x and t follows y, unlike the turned coordinates from setRectangle.
    const float corners[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    std::copy(std::begin(corners), std::end(corners), out);
}

} // namespace oal
