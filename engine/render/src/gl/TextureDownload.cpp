/*
 * Reads a texture's pixels back from GL into a newly created image, which then becomes the
 * texture's m_image. download() binds the texture, which first sends any pending upload, picks an
 * image type matching the internal format, attaches the texture to a temporary framebuffer and
 * reads from there. Each way out after the bind goes through unbind(), so the binding stack stays
 * balanced.
 */
#include "render/gl/Texture2D.h"

#include "ImagePixels.h"
#include "foundation/image/ImageRawManaged.h"
#include "foundation/logging/BaseLogger.h"
#include "render/gl/FrameBufferObject.h"
#include "render/gl/GlErrors.h"

#include <memory>

namespace oal {

namespace {

constexpr const char* kTag = "./rendering/opengl/texture2d";

// Result of targetFor(): a null image means the combination cannot be read back, and the caller
// must check for it before using the other fields.
struct DownloadTarget {
    std::shared_ptr<core::ImageBase> image;
    GLenum readType = GL_UNSIGNED_BYTE;
    bool depth = false;
};

template <typename T>
std::shared_ptr<core::ImageBase> makeImage(std::int32_t width, std::int32_t height, std::int32_t order)
{
    return std::make_shared<core::ImageRawManaged<T>>(
        core::Size{std::uint32_t(width), std::uint32_t(height), 1}, static_cast<core::EColorFormat>(order));
}

// The image a texture of this format and type is read back into; no image
// (with the reason logged) for a combination the engine has no pixels for.
DownloadTarget targetFor(GLenum format, GLenum type, std::int32_t width, std::int32_t height)
{
    DownloadTarget target;
    target.readType = type;
    target.depth = format == GL_DEPTH_COMPONENT;
    BaseLogger& logger = LoggerSingleton::instance();
    if (type == GL_FLOAT) {
        switch (format) {
        case GL_DEPTH_COMPONENT:
        case GL_LUMINANCE:
            target.image = makeImage<core::float1>(width, height, core::EColorFormat_Gray);
            break;
        case GL_RGB:
            target.image = makeImage<core::float3>(width, height, core::EColorFormat_RGB);
            break;
        case GL_RGBA:
            target.image = makeImage<core::float4>(width, height, core::EColorFormat_RGBA);
            break;
        default:
            logger.logError(kTag, "Cannot download texture - format unknown, type = float");
        }
    } else if (type == GL_UNSIGNED_BYTE) {
        switch (format) {
        case GL_DEPTH_COMPONENT:
        case GL_LUMINANCE:
            target.image = makeImage<core::uchar1>(width, height, core::EColorFormat_Gray);
            break;
        case GL_RGB:
            target.image = makeImage<core::uchar3>(width, height, core::EColorFormat_RGB);
            break;
        case GL_BGR:
            target.image = makeImage<core::uchar3>(width, height, core::EColorFormat_BGR);
            break;
        case GL_RGBA:
            target.image = makeImage<core::uchar4>(width, height, core::EColorFormat_RGBA);
            break;
        case GL_BGRA:
            target.image = makeImage<core::uchar4>(width, height, core::EColorFormat_BGRA);
            break;
        default:
            logger.logError(kTag, "Cannot download texture - format unknown, type = unsigned byte");
        }
    } else {
        logger.logError(kTag, "Cannot download texture - internal type is neither float nor unsigned byte");
    }
    return target;
}

} // namespace

// A negative width or height stands for the texture's full extent, while zero is logged and
// refused. With x and y left at 0, passing -1 for both sizes reads the whole texture. The
// rectangle is not checked against the texture's bounds here.
void Texture2D::download(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y)
{
    const std::int32_t w = width < 0 ? std::int32_t(this->width()) : width;
    const std::int32_t h = height < 0 ? std::int32_t(this->height()) : height;
    bind();
    if (w <= 0 || h <= 0) {
        LoggerSingleton::instance().logError(
            kTag, "Cannot download texture - nothing to read (%d x %d)", w, h);
        unbind();
        return;
    }
    const GLenum format = formatFromInternalFormat(getInternalFormat());
    const GLenum type = typeFromFormat(getInternalFormat());
    DownloadTarget target = targetFor(format, type, w, h);
    if (!target.image) {
        unbind();
        return;
    }
    // Attached through a shared pointer of its own: a texture nobody owns
    // that way cannot be read back (std::bad_weak_ptr), and is left unbound.
    std::shared_ptr<Texture> self = weak_from_this().lock();
    if (!self) {
        unbind();
        throw std::bad_weak_ptr();
    }
    // Replaces the previous source image. bind() has already cleared m_dirty, so the pixels read
    // back are not marked for upload again.
    m_image = target.image;
    void* dataptr = detail::firstPixel(*m_image);
    const GLenum readType = target.readType;
    // The new image's rows follow each other without gaps; a 4-byte row
    // alignment would write past its end for rows of other lengths.
    const std::uint64_t rowBytes = std::uint64_t(w) * m_image->depth();
    // With 3 bytes per pixel, a width of 100 makes rows of 300 bytes, which 4 divides, so
    // alignment 4 adds no padding. A width of 101 makes 303 bytes, which GL would pad to 304,
    // hence alignment 1.
    const GLint packAlignment = rowBytes % 4 == 0 ? 4 : 1;
    {
        // The inner scope destroys the framebuffer object before unbind() restores the earlier
        // texture binding.
        FrameBufferObject framebuffer;
        // Depth textures have to go to the depth attachment, as glReadPixels with
        // GL_DEPTH_COMPONENT reads from the depth buffer and not from a colour attachment.
        if (target.depth)
            framebuffer.setDepthTexture(self);
        else
            framebuffer.attach(0, self);
        framebuffer.bind(false);
        QP_GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, packAlignment));
        QP_GL_CHECK(
            glReadPixels(x, y, w, h, formatFromInternalFormat(getInternalFormat()), readType, dataptr));
        framebuffer.unbind();
    }
    unbind();
}

} // namespace oal
