/*
 * Draws stored segments as GL lines straight from client memory, all through one shared routine.
 */
#include "render/gl/Lines.h"

#include "QuadArrayBinding.h"
#include "render/gl/GlErrors.h"

namespace oal {

void Lines::draw(int attribute) const
{
    drawPoints(attribute, segments.data(), segments.size());
}

void Lines::drawSegment(int attribute, std::size_t index) const
{
    if (index < segments.size())
        drawPoints(attribute, &segments[index], 1);
}

void Lines::drawPoints(int attribute, const Segment* first, std::size_t count) const
{
    ClientArrayScope clientArrays;
    const GLuint location = GLuint(attribute);
    // Each segment is read as two vertices of two packed floats, so three segments give six
    // vertices. Segment must therefore stay exactly four contiguous floats.
    QP_GL_CHECK(glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), first));
    QP_GL_CHECK(glEnableVertexAttribArray(location));
    QP_GL_CHECK(glLineWidth(width));
    QP_GL_CHECK(glDrawArrays(GL_LINES, 0, GLsizei(2 * count)));
    QP_GL_CHECK(glDisableVertexAttribArray(location));
}

} // namespace oal
