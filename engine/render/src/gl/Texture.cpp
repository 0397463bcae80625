/*
 * Keeps a GL texture name together with its CPU-side state, and brings the two into line when the
 * texture is bound. The setters touch fields and raise m_stateChanged on a real change; bind()
 * selects the unit, saves the previous binding, binds, and calls update() if anything is pending.
 * unbind() puts the saved binding back, so each bind() needs its unbind(). The free functions near
 * the end turn an internal format into the pixel format and type of a transfer.
 */
#include "render/gl/Texture.h"

#include "foundation/logging/BaseLogger.h"
#include "render/gl/Extensions.h"
#include "render/gl/GlErrors.h"
#include "render/gl/PixelBuffer.h"

#include <stdexcept>

namespace oal {

namespace {
constexpr const char* kTag = "./rendering/opengl/texture";
}

Texture::Texture(GLenum target)
    : core::ImageBase(core::EPixelType_uchar4, core::EColorFormat_RGBA, core::Size{0, 0, 1})
    , m_textureTarget(target)
{
}

// Needs the GL context current if the texture was ever bound; an id of 0 means no GL name exists
// and the delete is skipped.
Texture::~Texture()
{
    if (m_textureId != 0)
        QP_GL_CHECK(glDeleteTextures(1, &m_textureId));
    m_pixelBuffer.reset();
}

void Texture::bind()
{
    if (m_textureId == 0)
        QP_GL_CHECK(glGenTextures(1, &m_textureId));
    Extensions::init();
    if (Extensions::glActiveTexture)
        QP_GL_CHECK(Extensions::glActiveTexture(GL_TEXTURE0 + m_state.unit));
    // The unit must be selected before this point, because both the binding query and
    // glBindTexture act on the active unit. Saving comes before binding, or the stack would hold
    // this texture instead of its predecessor.
    pushBinding();
    QP_GL_CHECK(glBindTexture(m_textureTarget, m_textureId));
    // Set before update(), which would otherwise save and restore the binding itself and leave the
    // texture unbound on return.
    m_bound = true;
    if (m_dirty || m_stateChanged || (m_pixelBuffer && m_pixelBuffer->isChanged()))
        update();
}

void Texture::unbind()
{
    Extensions::init();
    if (Extensions::glActiveTexture)
        QP_GL_CHECK(Extensions::glActiveTexture(GL_TEXTURE0 + m_state.unit));
    popBinding();
    m_bound = false;
}

void Texture::setLinearFilter(bool linear)
{
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    if (filter != m_state.minFilter)
        m_stateChanged = true;
    m_state.minFilter = filter;
    m_state.magFilter = filter;
}

// Change the unit outside a bind()/unbind() pair: unbind() restores the saved binding on whatever
// unit is set at that time.
void Texture::setUnit(std::int32_t unit)
{
    if (unit != m_state.unit)
        m_stateChanged = true;
    m_state.unit = unit;
}

std::int32_t Texture::getUnit() const
{
    return m_state.unit;
}

void Texture::setExtraState(std::int32_t value)
{
    if (value != m_state.extra)
        m_stateChanged = true;
    m_state.extra = value;
}

// Stores the format in every case, but derives pixel type and colour order just for the listed
// ones. For GL_RGBA32F, for example, the error is logged and both keep their earlier values.
void Texture::setInternalFormat(GLenum format)
{
    if (format != m_internalFormat)
        m_stateChanged = true;
    m_internalFormat = format;
    switch (format) {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT24:
        setPixelType(core::EPixelType_float1);
        setColorFormat(core::EColorFormat_Gray);
        break;
    case GL_RGB:
        setPixelType(core::EPixelType_uchar3);
        setColorFormat(core::EColorFormat_RGB);
        break;
    case GL_RGBA:
        setPixelType(core::EPixelType_uchar4);
        setColorFormat(core::EColorFormat_RGBA);
        break;
    case GL_LUMINANCE:
        setPixelType(core::EPixelType_uchar1);
        setColorFormat(core::EColorFormat_Gray);
        break;
    case GL_LUMINANCE_ALPHA:
        setPixelType(core::EPixelType_uchar2);
        setColorFormat(static_cast<core::EColorFormat>(5));
        break;
    default:
        LoggerSingleton::instance().logError(kTag, "Unknown internal format");
        break;
    }
}

// The capacity check comes before the query, so a full stack throws with the GL binding and the
// stack unchanged.
void Texture::pushBinding()
{
    if (m_bindingStack.size() >= kBindingStackCapacity)
        throw std::runtime_error("Texture - cannot push, stack is full");
    GLint tid = 0;
    QP_GL_CHECK(glGetIntegerv(textureTargetBinding(), &tid));
    m_bindingStack.push_back(tid);
}

void Texture::popBinding()
{
    if (m_bindingStack.empty())
        return;
    const GLint tid = m_bindingStack.back();
    m_bindingStack.pop_back();
    QP_GL_CHECK(glBindTexture(textureTarget(), tid));
}

// glTexParameteri works on the bound texture, so this texture must be bound to m_textureTarget
// when this runs.
void Texture::applyParameters()
{
    if (!m_stateChanged)
        return;
    QP_GL_CHECK(glTexParameteri(m_textureTarget, GL_TEXTURE_MIN_FILTER, m_state.minFilter));
    QP_GL_CHECK(glTexParameteri(m_textureTarget, GL_TEXTURE_MAG_FILTER, m_state.magFilter));
    QP_GL_CHECK(glTexParameteri(m_textureTarget, GL_TEXTURE_WRAP_S, m_state.wrapFilter));
    QP_GL_CHECK(glTexParameteri(m_textureTarget, GL_TEXTURE_WRAP_T, m_state.wrapFilter));
    m_stateChanged = false;
}

GLenum formatFromInternalFormat(GLenum format)
{
    switch (format) {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32:
        return GL_DEPTH_COMPONENT;
    case GL_RED:
    case GL_LUMINANCE:
    case GL_LUMINANCE_ALPHA:
    case GL_BGR:
    case GL_BGRA:
        return format;
    case GL_RGB:
    case GL_RGB16:
    case GL_RGB32F:
    case GL_RGB16F:
        return GL_RGB;
    case GL_RGBA:
    case GL_RGBA16:
    case GL_RGBA32F:
    case GL_RGBA16F:
        return GL_RGBA;
    default:
        LoggerSingleton::instance().logError(kTag, "Unsupported format!!!");
        return GL_RGBA;
    }
}

// Takes the internal format, not the result of formatFromInternalFormat(), which has already lost
// the precision: GL_DEPTH_COMPONENT24 gives GL_UNSIGNED_INT here, while its reduced form
// GL_DEPTH_COMPONENT would give GL_FLOAT.
GLenum typeFromFormat(GLenum format)
{
    switch (format) {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT32:
    case GL_RGBA32F:
    case GL_RGBA16F:
        return GL_FLOAT;
    case GL_DEPTH_COMPONENT16:
        return GL_UNSIGNED_SHORT;
    case GL_DEPTH_COMPONENT24:
        return GL_UNSIGNED_INT;
    default:
        return GL_UNSIGNED_BYTE;
    }
}

} // namespace oal
