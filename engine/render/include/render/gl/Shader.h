#pragma once

#include "render/gl/GlHeaders.h"

#include <memory>
#include <string>

namespace oal {

class ShaderProgram;

// The GLSL source of one shader stage and, once a program has compiled it,
// its GL shader object. Shaders are shared through std::shared_ptr: a program
// drops its references after a successful link, and the GL object goes with
// the last owner, which must release it while the context is current.
class Shader {
public:
    explicit Shader(std::string source);
    virtual ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    virtual GLenum getShaderType() const = 0;
    // A shader of the same stage and source that owns no GL object yet.
    virtual std::shared_ptr<Shader> clone() const = 0;

    // GL shader name; 0 while not compiled.
    GLuint id() const { return m_id; }

    std::string source;

private:
    friend class ShaderProgram;
    GLuint m_id = 0;
};

class VertexShader : public Shader {
public:
    explicit VertexShader(std::string source);
    GLenum getShaderType() const override;
    std::shared_ptr<Shader> clone() const override;
};

class FragmentShader : public Shader {
public:
    explicit FragmentShader(std::string source);
    GLenum getShaderType() const override;
    std::shared_ptr<Shader> clone() const override;
};

} // namespace oal
