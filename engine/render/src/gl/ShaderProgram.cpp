/*
 * Collects shaders, attribute locations, uniforms and textures by name and brings them into a GL
 * program when it is bound. Setters store their value and mark the program dirty; the next bind
 * links the pending shaders, applies the stored parameters and binds the textures. A uniform set
 * while bound goes to the GL at once instead. The mutex is recursive because bind calls link and
 * applyParameters, which lock it again. Linking, binding and unbinding need a current GL context.
 */
#include "render/gl/ShaderProgram.h"

#include "render/gl/GlErrors.h"
#include "render/gl/Texture.h"

#include "foundation/logging/BaseLogger.h"

#include <boost/thread/lock_guard.hpp>

#include <algorithm>
#include <cstring>

namespace oal {

namespace {

const char* const kTag = "./rendering/opengl/shader";

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

bool contains(const std::vector<GLint>& values, GLint value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

ShaderProgram::ShaderProgram() = default;

ShaderProgram::~ShaderProgram()
{
    if (m_id != 0)
        QP_GL_CHECK(glDeleteProgram(m_id));
}

void ShaderProgram::addShader(const std::shared_ptr<Shader>& shader)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    m_shaders.push_back(shader);
    m_dirty = true;
}

// Called by link with the lock held and m_id already created. ELinkResult_Linked here only means
// compiled and attached. A shader that fails to compile keeps its id, which the next attempt
// cleans up first.
int ShaderProgram::compileAndAttach(Shader& shader)
{
    if (shader.m_id != 0) {
        // Left over from an attempt that failed later on: drop it, or every
        // retry would leak a shader object and attach the stage once more.
        GLint attachedCount = 0;
        QP_GL_CHECK(glGetProgramiv(m_id, GL_ATTACHED_SHADERS, &attachedCount));
        std::vector<GLuint> attached(std::size_t(std::max(attachedCount, 0)));
        if (!attached.empty())
            QP_GL_CHECK(glGetAttachedShaders(m_id, attachedCount, nullptr, attached.data()));
        // A shader that failed to compile was never attached, and detaching it would raise a GL
        // error. One that is attached must be detached before deletion, since the GL only marks an
        // attached shader for deletion and keeps it in the program.
        if (std::find(attached.begin(), attached.end(), shader.m_id) != attached.end())
            QP_GL_CHECK(glDetachShader(m_id, shader.m_id));
        QP_GL_CHECK(glDeleteShader(shader.m_id));
        shader.m_id = 0;
    }

    QP_GL_CHECK(shader.m_id = glCreateShader(shader.getShaderType()));
    const GLchar* text = shader.source.c_str();
    const GLint length = GLint(shader.source.size());
    QP_GL_CHECK(glShaderSource(shader.m_id, 1, &text, &length));
    QP_GL_CHECK(glCompileShader(shader.m_id));
    GLint compiled = GL_FALSE;
    QP_GL_CHECK(glGetShaderiv(shader.m_id, GL_COMPILE_STATUS, &compiled));
    if (compiled != GL_TRUE) {
        logger().logError(kTag, "Cannot compile shader: %s", shader.source.c_str());
        GLint logLength = 0;
        QP_GL_CHECK(glGetShaderiv(shader.m_id, GL_INFO_LOG_LENGTH, &logLength));
        // The reported length is 0 when there is no log; at least one character keeps the buffer
        // address and size valid.
        std::string infoLog(std::size_t(std::max(logLength, 1)), '\0');
        QP_GL_CHECK(glGetShaderInfoLog(shader.m_id, GLsizei(infoLog.size()), nullptr, &infoLog[0]));
        logger().logError(kTag, "Compilation error: %s", infoLog.c_str());
        return ELinkResult_CompileFailed;
    }
    QP_GL_CHECK(glAttachShader(m_id, shader.m_id));
    return ELinkResult_Linked;
}

int ShaderProgram::link()
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    if (m_id == 0) {
        QP_GL_CHECK(m_id = glCreateProgram());
        if (m_id == 0)
            return ELinkResult_NoProgram;
    }

    // Attribute locations take effect only at a link, so they are bound before it. The program
    // object remembers them, which is why the list can be cleared even if compiling or linking
    // then fails.
    for (const auto& attribute : m_attributes)
        QP_GL_CHECK(glBindAttribLocation(m_id, GLuint(attribute.second), attribute.first.c_str()));
    m_attributes.clear();

    // Without new shaders there is no link call, so attribute locations bound
    // since the last link only take effect with the next shader added.
    if (m_shaders.empty()) {
        m_dirty = false;
        return ELinkResult_Linked;
    }

    // On a failure the pending list stays whole. If the first shader compiles and the second does
    // not, the next link drops both GL objects and compiles both again.
    for (const std::shared_ptr<Shader>& shader : m_shaders) {
        const int result = compileAndAttach(*shader);
        if (result != ELinkResult_Linked)
            return result;
    }

    QP_GL_CHECK(glLinkProgram(m_id));
    GLint linked = GL_FALSE;
    QP_GL_CHECK(glGetProgramiv(m_id, GL_LINK_STATUS, &linked));
    if (linked == GL_TRUE) {
        // Releasing the shaders here may run their destructors, but the GL keeps an attached
        // shader alive until it is detached or the program is deleted. A shader added later is
        // thus linked together with the earlier ones.
        m_shaders.clear();
        m_dirty = false;
        return ELinkResult_Linked;
    }

    logger().logError(kTag, "Cannot link shaders!");
    GLint logLength = 0;
    QP_GL_CHECK(glGetProgramiv(m_id, GL_INFO_LOG_LENGTH, &logLength));
    std::string infoLog(std::size_t(std::max(logLength, 1)), '\0');
    QP_GL_CHECK(glGetProgramInfoLog(m_id, GLsizei(infoLog.size()), nullptr, &infoLog[0]));
    logger().logError(kTag, "Link error: %s", infoLog.c_str());
    return ELinkResult_LinkFailed;
}

bool ShaderProgram::bind()
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    if (m_bound)
        logger().logWarning(kTag, "Already bound, continuing anyway...");

    // Link clears m_dirty on success, so the old value is saved to decide below whether parameters
    // must be applied. After a failed link the flag stays set and the next bind tries again.
    const bool wasDirty = m_dirty;
    if (wasDirty && link() != ELinkResult_Linked) {
        logger().logWarning(kTag, "Could not link");
        return false;
    }

    // Uniform calls act on the program in use, so this comes before applyParameters. That in turn
    // comes before the textures are bound, because it gives them their units.
    QP_GL_CHECK(glUseProgram(m_id));
    m_bound = true;
    if (wasDirty)
        applyParameters();
    for (const auto& texture : m_textures)
        texture.second->bind();
    m_dirty = false;
    return true;
}

bool ShaderProgram::unbind()
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    // False only means that no program was ever created; unbinding one that is not bound warns and
    // still returns true.
    if (m_id == 0)
        return false;
    if (m_bound) {
        for (const auto& texture : m_textures)
            texture.second->unbind();
        QP_GL_CHECK(glUseProgram(0));
        m_bound = false;
    } else {
        logger().logWarning(kTag, "Not bound...");
    }
    return true;
}

void ShaderProgram::setAttribute(const std::string& name, int location)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    if (m_bound)
        logger().logWarning(kTag, "Already bound, attributes applied on next bind...");
    m_attributes[name] = location;
    m_dirty = true;
}

void ShaderProgram::setTexture(const std::string& name, const std::shared_ptr<Texture>& texture)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    if (m_bound)
        logger().logWarning(kTag, "Already bound, texture set on next bind...");
    // Null removes the entry, so bind and unbind can call every stored texture without a check.
    if (texture)
        m_textures[name] = texture;
    else
        m_textures.erase(name);
    m_dirty = true;
}

void ShaderProgram::setTextureUnit(const std::string& name, int unit)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    if (m_bound)
        logger().logWarning(kTag, "Already bound, texture unit set on next bind...");
    // Only points the sampler at a unit and reserves that unit; no texture is bound for it here.
    // If the name also has a texture from setTexture, the unit chosen for that texture is written
    // later and wins.
    m_textureUnits[name] = unit;
    m_dirty = true;
}

void ShaderProgram::setUniform(const std::string& name, const float* values, int count)
{
    // Count is the number of scalars in one value, not an array length: 3 sends a vec3. More than
    // four are rejected when applied, so a matrix has to go through setUniformData with a matrix
    // type.
    setUniformData(name, values, count, 4, GL_FLOAT);
}

void ShaderProgram::setUniform(const std::string& name, const int* values, int count)
{
    setUniformData(name, values, count, 4, GL_INT);
}

void ShaderProgram::setUniform(const std::string& name, int value)
{
    setUniform(name, &value, 1);
}

void ShaderProgram::setUniform(const std::string& name, float value)
{
    setUniform(name, &value, 1);
}

// Linking resets all uniforms to zero, so every stored value is sent again, not just those changed
// since the last bind.
void ShaderProgram::applyParameters()
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    for (const auto& uniform : m_uniforms)
        applyUniform(uniform.first, uniform.second);

    // Members, so that a bind per frame reuses their storage.
    std::vector<GLint>& writtenLocations = m_writtenLocations;
    std::vector<GLint>& takenUnits = m_takenUnits;
    writtenLocations.clear();
    takenUnits.clear();
    for (const auto& entry : m_textureUnits) {
        GLint loc = -1;
        QP_GL_CHECK(loc = glGetUniformLocation(m_id, entry.first.c_str()));
        if (loc == -1) {
            logger().logWarning(kTag, "Location does not exist: %s", entry.first.c_str());
            continue;
        }
        // Different names can share a location, such as an array and its element 0. The later
        // write wins.
        if (contains(writtenLocations, loc))
            logger().logWarning(kTag, "Location set at least twice: %s", entry.first.c_str());
        writtenLocations.push_back(loc);
        takenUnits.push_back(entry.second);
        QP_GL_CHECK(glUniform1i(loc, entry.second));
    }

    GLint unit = 0;
    for (const auto& entry : m_textures) {
        // Textures fill the gaps between reserved units: with 0 and 2 taken, three textures get 1,
        // 3 and 4.
        while (contains(takenUnits, unit))
            ++unit;
        entry.second->setUnit(unit);
        GLint loc = -1;
        QP_GL_CHECK(loc = glGetUniformLocation(m_id, entry.first.c_str()));
        // The texture keeps its unit even without a matching sampler, as bind will still bind it
        // there.
        if (loc == -1)
            logger().logWarning(kTag, "Location does not exist: %s", entry.first.c_str());
        else
            QP_GL_CHECK(glUniform1i(loc, unit));
        ++unit;
    }
}

void ShaderProgram::applyUniform(const std::string& name, const Uniform& uniform)
{
    // Needs the program in use. A name that is declared but unused in the shaders may have no
    // location either.
    GLint loc = -1;
    QP_GL_CHECK(loc = glGetUniformLocation(m_id, name.c_str()));
    if (loc == -1) {
        logger().logWarning(kTag, "Location %s not available", name.c_str());
        return;
    }

    const std::size_t byteCount = uniform.bytes.size();
    switch (uniform.type) {
    case GL_FLOAT_MAT2:
    case GL_FLOAT_MAT3:
    case GL_FLOAT_MAT4: {
        const std::size_t side = uniform.type == GL_FLOAT_MAT2 ? 2 : uniform.type == GL_FLOAT_MAT3 ? 3 : 4;
        // A short value would make the GL read past it.
        if (byteCount < side * side * sizeof(float)) {
            logger().logWarning(kTag, "Cannot handle this length");
            return;
        }
        float matrix[16];
        // Copies the bytes into real float storage. Surplus bytes are ignored, and the values are
        // taken column by column, since transposing is off.
        std::memcpy(matrix, uniform.bytes.data(), side * side * sizeof(float));
        if (side == 2)
            QP_GL_CHECK(glUniformMatrix2fv(loc, 1, GL_FALSE, matrix));
        else if (side == 3)
            QP_GL_CHECK(glUniformMatrix3fv(loc, 1, GL_FALSE, matrix));
        else
            QP_GL_CHECK(glUniformMatrix4fv(loc, 1, GL_FALSE, matrix));
        return;
    }
    case GL_FLOAT: {
        // Twelve bytes give n = 3 and so a vec3; an empty value gives 0 and is refused.
        const std::size_t n = byteCount / 4;
        if (n < 1 || n > 4) {
            logger().logWarning(kTag, "Cannot handle this length");
            return;
        }
        GLfloat v[4];
        std::memcpy(v, uniform.bytes.data(), n * sizeof(GLfloat));
        switch (n) {
        case 1:
            QP_GL_CHECK(glUniform1fv(loc, 1, v));
            break;
        case 2:
            QP_GL_CHECK(glUniform2fv(loc, 1, v));
            break;
        case 3:
            QP_GL_CHECK(glUniform3fv(loc, 1, v));
            break;
        default:
            QP_GL_CHECK(glUniform4fv(loc, 1, v));
            break;
        }
        return;
    }
    case GL_INT: {
        const std::size_t n = byteCount / 4;
        if (n < 1 || n > 4) {
            logger().logWarning(kTag, "Cannot handle this length");
            return;
        }
        GLint v[4];
        std::memcpy(v, uniform.bytes.data(), n * sizeof(GLint));
        switch (n) {
        case 1:
            QP_GL_CHECK(glUniform1iv(loc, 1, v));
            break;
        case 2:
            QP_GL_CHECK(glUniform2iv(loc, 1, v));
            break;
        case 3:
            QP_GL_CHECK(glUniform3iv(loc, 1, v));
            break;
        default:
            QP_GL_CHECK(glUniform4iv(loc, 1, v));
            break;
        }
        return;
    }
    default:
        logger().logWarning(kTag, "Not supported parameter type %d (%s)", int(uniform.type), name.c_str());
        return;
    }
}

bool ShaderProgram::setUniformData(
    const std::string& name, const void* data, int count, int elementBytes, GLenum type)
{
    // Multiplied in 64 bits so that a large count cannot overflow. A count of zero with null data
    // is accepted and stored as an empty value.
    const std::int64_t byteCount = std::int64_t(count) * std::int64_t(elementBytes);
    if (count < 0 || elementBytes < 0 || (byteCount > 0 && data == nullptr))
        return false;

    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    Uniform& uniform = m_uniforms[name];
    uniform.type = type;
    const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
    uniform.bytes.assign(bytes, bytes + byteCount);
    // The value is stored in either case, so it can be sent again after a relink. The return value
    // confirms only the storing; an unknown name, length or type shows up as a warning when
    // applied.
    if (m_bound)
        applyUniform(name, uniform);
    else
        m_dirty = true;
    return true;
}

} // namespace oal
