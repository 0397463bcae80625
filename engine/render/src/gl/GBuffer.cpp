/*
 * Checks on bind() whether EGL images are supported and the pixel depth is 24 or 32, and logs a
 * warning for the outcome; no native buffer is allocated. map() returns null, so fill() walks
 * through bind, map, unmap and unbind without copying pixels. A mutex is held from map() to
 * unmap().
 */
#include "render/gl/PixelBuffer.h"

#include "ImagePixels.h"
#include "foundation/logging/BaseLogger.h"
#include "render/gl/Extensions.h"

#include <cstring>

namespace oal {

namespace {
constexpr const char* kTag = "./rendering/opengl/pixelbuffer";
}

GBuffer::~GBuffer()
{
    // The destroy function is null unless the extensions were loaded. The display comes from the
    // context current on this thread.
    if (m_eglImage && Extensions::eglDestroyImageKHR) {
        Extensions::EglDisplay display
            = Extensions::eglGetCurrentDisplay ? Extensions::eglGetCurrentDisplay() : nullptr;
        Extensions::eglDestroyImageKHR(display, m_eglImage);
    }
    m_nativeBuffer = nullptr;
}

void GBuffer::bind()
{
    if (!m_changed)
        return;
    BaseLogger& logger = LoggerSingleton::instance();
    if (!Extensions::supportsEglImage()) {
        logger.logWarning(kTag, "GBuffer is not supported");
        return;
    }
    if (m_bitsPerPixel != 24 && m_bitsPerPixel != 32) {
        logger.logWarning(kTag, "GBuffer does not support requested pixel depth: %d", m_bitsPerPixel);
        return;
    }
    m_nativeBuffer = nullptr;
    logger.logWarning(kTag, "Couldn't create gbuffer, not supported ?");
}

// The lock stays held after returning, so each map() needs its unmap() even when the result is
// null.
void* GBuffer::map()
{
    m_mutex.lock();
    m_data = nullptr;
    return m_data;
}

void GBuffer::unmap()
{
    m_data = nullptr;
    m_mutex.unlock();
}

void GBuffer::fill(const std::shared_ptr<core::ImageBase>& image)
{
    if (!image)
        return;
    if (std::int32_t(image->width()) != m_width || std::int32_t(image->height()) != m_height
        || std::int32_t(image->bitsPerPixel()) != m_bitsPerPixel) {
        m_changed = true;
        setup(std::int32_t(image->width()), std::int32_t(image->height()),
            std::int32_t(image->bitsPerPixel()), std::int32_t(image->pixelsPerLine()));
    }
    if (!detail::isPlainPixelOrder(image->colorFormat())) {
        LoggerSingleton::instance().logError(kTag, "Unsupported color format!");
        return;
    }
    const void* source = detail::firstPixel(*image);
    bind();
    beginUnpack();
    void* target = map();
    // A null on either side skips just the copy; the unmap() below still has to run to release the
    // lock.
    if (target && source)
        std::memcpy(
            target, source, std::size_t(image->bitsPerPixel() / 8) * image->width() * image->height());
    unmap();
    endUnpack();
    unbind();
}

} // namespace oal
