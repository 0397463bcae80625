#pragma once

#include "render/gl/GlHeaders.h"

namespace oal {

// An integer rectangle: origin and extent.
struct QuadRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct QuadPoint {
    float x = 0;
    float y = 0;
};

// Four vertices drawn as a triangle strip, with up to four sets of texture
// coordinates, fed to a program through generic attributes from client memory.
// For a rectangle from (x0, y0) to (x1, y1) the vertices are (x0, y0),
// (x0, y1), (x1, y0), (x1, y1). Every constructor gives set 0 the coordinates
// (0, 1), (1, 1), (0, 0), (1, 0); sets 1 to 3 are the caller's. Vertex and set
// indices outside 0 to 3 are ignored.
class Quad {
public:
    Quad();
    Quad(float x0, float y0, float x1, float y1);
    Quad(int width, int height);
    explicit Quad(const QuadRect& rect);
    Quad(const float p0[2], const float p1[2]);
    // A quad in normalised device coordinates centred on the origin that shows
    // a width x height picture at the given aspect without distortion.
    Quad(int width, int height, float aspect);

    void setTexCoord(int vertex, int set, float u, float v);
    void setVertex(int index, float x, float y, float z);
    void setVertex(int index, const float p[2]);
    // Component 0 x, 1 y, 2 z, 3 w of vertices 0 to 3.
    void setVertexColumn(int component, const float values[4]);
    void setVertices(const float values[16]);
    void getVertices(float out[16]) const;
    // The projected point (x / w, y / w); (0, 0) for an index outside 0 to 3.
    QuadPoint vertexPoint(int index) const;
    const float* vertexData() const { return vertices; }
    float* vertexData() { return vertices; }
    // Exchanges the vertices; texture coordinates stay.
    void swapVertices(Quad& other);
    // Every vertex becomes M v; m is in column order.
    void transform(const float m[16]);
    // Area of the projected outline.
    float area() const;

    // Positions on positionAttribute, texture-coordinate set s on texS where
    // texS is 0 or more. Leaves every attribute array it used disabled.
    void draw(int positionAttribute, int tex0 = -1, int tex1 = -1, int tex2 = -1, int tex3 = -1) const;

    // Set s of vertex i at s x 8 + i x 2.
    float texCoords[4 * 4 * 2];
    // (x, y, z, w) per vertex.
    float vertices[4 * 4];

private:
    void setRectangle(float x0, float y0, float x1, float y1);
};

// (0, 0), (0, 1), (1, 0), (1, 1): the texture corners in strip order.
void defaultTexCoords(float out[8]);

} // namespace oal
