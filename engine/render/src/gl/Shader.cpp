/*
 * Keeps GLSL source text together with the id of the GL shader object, which ShaderProgram creates
 * and this destructor deletes.
 */
#include "render/gl/Shader.h"

#include "render/gl/GlErrors.h"

#include <utility>

namespace oal {

Shader::Shader(std::string sourceText)
    : source(std::move(sourceText))
{
}

Shader::~Shader()
{
    if (m_id != 0)
        QP_GL_CHECK(glDeleteShader(m_id));
}

VertexShader::VertexShader(std::string sourceText)
    : Shader(std::move(sourceText))
{
}

GLenum VertexShader::getShaderType() const
{
    return GL_VERTEX_SHADER;
}

std::shared_ptr<Shader> VertexShader::clone() const
{
    // Copies only the text, never m_id, so two objects do not end up deleting the same GL shader.
    return std::make_shared<VertexShader>(source);
}

FragmentShader::FragmentShader(std::string sourceText)
    : Shader(std::move(sourceText))
{
}

GLenum FragmentShader::getShaderType() const
{
    return GL_FRAGMENT_SHADER;
}

std::shared_ptr<Shader> FragmentShader::clone() const
{
    return std::make_shared<FragmentShader>(source);
}

} // namespace oal
