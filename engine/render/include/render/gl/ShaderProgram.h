#pragma once

#include "render/gl/GlHeaders.h"
#include "render/gl/Shader.h"

#include <boost/thread/recursive_mutex.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace oal {

class Texture;

// A GL program assembled from shaders, attribute locations, textures and
// uniform values. Nothing touches the GL until the first link() or bind():
// setters only record, and bind() relinks when something that needs linking
// changed and applies every recorded parameter. Uniforms set while bound are
// written at once; attributes, textures and texture units set while bound wait
// for the next bind (with a warning), because they need a relink or a new
// unit assignment.
//
//     oal::ShaderProgram program;
//     program.addShader(std::make_shared<oal::FragmentShader>(fragmentSource));
//     program.addShader(std::make_shared<oal::VertexShader>(vertexSource));
//     program.setAttribute("aPosition", 0);
//     if (program.link() != oal::ShaderProgram::ELinkResult_Linked) ...
//     program.setTexture("inputTexture", texture);
//     program.bind(); /* draw */ program.unbind();
//
// Drive a program from the thread whose context is current. The lock is
// recursive because bind() links and applies parameters while holding it.
class ShaderProgram {
public:
    enum ELinkResult {
        ELinkResult_Linked = 0, // also: nothing to link
        ELinkResult_NoProgram = 1,
        ELinkResult_CompileFailed = 2,
        ELinkResult_LinkFailed = 3,
    };

    // A stored uniform: its GL type and value bytes (matrices in column order).
    struct Uniform {
        GLenum type = 0;
        std::vector<std::uint8_t> bytes;
    };

    ShaderProgram();
    // Deletes the GL program; the program's context must be current.
    virtual ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Waits for the next link; accepted while bound too.
    virtual void addShader(const std::shared_ptr<Shader>& shader);
    // Creates the program when needed, binds the attribute locations, compiles
    // and attaches the pending shaders and links. Returns an ELinkResult. On a
    // failure the pending shaders are kept, so the next bind() tries again.
    virtual int link();
    // Links when dirty, uses the program, applies pending parameters and binds
    // the textures. False when linking failed.
    virtual bool bind();
    // Unbinds the textures and uses no program. False when the program was
    // never created.
    virtual bool unbind();

    // Bound to the name at the next link.
    virtual void setAttribute(const std::string& name, int location);
    // An empty pointer removes the name. Textures without an explicit unit
    // take the lowest free units in name order.
    virtual void setTexture(const std::string& name, const std::shared_ptr<Texture>& texture);
    virtual void setTextureUnit(const std::string& name, int unit);
    virtual void setUniform(const std::string& name, const float* values, int count);
    virtual void setUniform(const std::string& name, const int* values, int count);
    virtual void setUniform(const std::string& name, int value);
    virtual void setUniform(const std::string& name, float value);
    // Writes every uniform, explicit texture unit and automatic texture unit to
    // the program in use.
    virtual void applyParameters();
    virtual void applyUniform(const std::string& name, const Uniform& uniform);
    // Stores count x elementBytes bytes under the name with the GL type
    // (GL_FLOAT, GL_INT, GL_FLOAT_MAT2/3/4). False, storing nothing, for a
    // negative size or missing data.
    virtual bool setUniformData(
        const std::string& name, const void* data, int count, int elementBytes, GLenum type);

    // The names other parts of the engine know these steps by.
    void bindAttributeLocation(const std::string& name, int location) { setAttribute(name, location); }
    bool release() { return unbind(); }

    GLuint id() const { return m_id; }
    bool isBound() const { return m_bound; }
    bool isDirty() const { return m_dirty; }

private:
    int compileAndAttach(Shader& shader);

    boost::recursive_mutex m_mutex;
    std::vector<std::shared_ptr<Shader>> m_shaders;
    std::map<std::string, int> m_attributes;
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
    std::map<std::string, int> m_textureUnits;
    std::map<std::string, Uniform> m_uniforms;
    GLuint m_id = 0;
    bool m_dirty = true;
    bool m_bound = false;

    // Scratch lists of applyParameters().
    std::vector<GLint> m_writtenLocations;
    std::vector<GLint> m_takenUnits;
};

} // namespace oal
