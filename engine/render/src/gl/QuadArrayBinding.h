#pragma once

#include "render/gl/GlErrors.h"

namespace oal {

// Client-side vertex arrays are read from memory only while no array buffer
// is bound; with one bound, their pointers would be taken as offsets into it.
// Unbinds the array buffer for the lifetime of the object and restores it.
class ClientArrayScope {
public:
    ClientArrayScope()
    {
        QP_GL_CHECK(glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_boundBuffer));
        if (m_boundBuffer != 0)
            QP_GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    }
    ~ClientArrayScope()
    {
        if (m_boundBuffer != 0)
            QP_GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, GLuint(m_boundBuffer)));
    }
    ClientArrayScope(const ClientArrayScope&) = delete;
    ClientArrayScope& operator=(const ClientArrayScope&) = delete;

private:
    GLint m_boundBuffer = 0;
};

} // namespace oal
