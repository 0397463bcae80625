/*
 * Manages a GL buffer object for pixel transfers, generated on the first bind, map or fill. Setup
 * records the row layout and flags a changed byte size, and binding then reallocates the storage
 * while that flag is set. Bind and unbind also bracket the unpack state an upload needs. Map holds
 * the mutex until unmap, and fill takes the same mutex.
 */
#include "render/gl/PixelBuffer.h"

#include "ImagePixels.h"
#include "foundation/logging/BaseLogger.h"
#include "render/gl/Extensions.h"
#include "render/gl/GlErrors.h"

namespace oal {

namespace {
constexpr const char* kTag = "./rendering/opengl/pixelbuffer";
}

PixelBuffer::~PixelBuffer()
{
    if (m_bufferId != 0)
        QP_GL_CHECK(glDeleteBuffers(1, &m_bufferId));
}

void PixelBuffer::setup(
    std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t stride)
{
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    // Stride counts pixels, not bytes: 128 pixels at 24 bits give rows of 384 bytes even if the
    // width is 100. Zero or less means rows without padding.
    if (stride > 0) {
        m_bytesPerRow = stride * bitsPerPixel / 8;
        m_stride = stride;
    } else {
        m_bytesPerRow = width * bitsPerPixel / 8;
        m_stride = width;
    }
    const std::int64_t size = std::int64_t(height) * m_bytesPerRow;
    if (size != m_size)
        m_changed = true;
    m_size = size;
}

void PixelBuffer::setDynamic(bool dynamic)
{
    if (dynamic != m_dynamic)
        m_changed = true;
    m_dynamic = dynamic;
}

void PixelBuffer::setPack(bool pack)
{
    // Unbinding uses the current target, so switch direction only while the buffer is unbound.
    m_target = pack ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER;
    m_pack = pack;
}

void PixelBuffer::beginUnpack()
{
    if (m_target != GL_PIXEL_UNPACK_BUFFER)
        return;
    QP_GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    // Row length is given in pixels, hence m_stride rather than m_bytesPerRow.
    if (m_width != m_stride)
        QP_GL_CHECK(glPixelStorei(GL_UNPACK_ROW_LENGTH, m_stride));
}

void PixelBuffer::endUnpack()
{
    if (m_target != GL_PIXEL_UNPACK_BUFFER)
        return;
    // Zero makes the GL take the row length from the upload width again. Alignment stays at 1.
    QP_GL_CHECK(glPixelStorei(GL_UNPACK_ROW_LENGTH, 0));
    QP_GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
}

void PixelBuffer::bindBuffer()
{
    if (m_bufferId == 0)
        QP_GL_CHECK(glGenBuffers(1, &m_bufferId));
    QP_GL_CHECK(glBindBuffer(m_target, m_bufferId));
    if (m_changed)
        QP_GL_CHECK(glBufferData(m_target, m_size, nullptr, m_dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW));
}

void PixelBuffer::unbindBuffer()
{
    if (m_bufferId != 0)
        QP_GL_CHECK(glBindBuffer(m_target, 0));
}

// The rows in the buffer are packed at the image's own stride, so the upload
// reading them needs the matching unpack state, not the GL's default 4-byte
// row alignment.
void PixelBuffer::bind()
{
    bindBuffer();
    beginUnpack();
}

void PixelBuffer::unbind()
{
    endUnpack();
    unbindBuffer();
}

void* PixelBuffer::map()
{
    // Stays locked on return, even when the result is null, so every map needs an unmap. The mutex
    // is not recursive: calling fill or map again in between on the same thread would block.
    m_mutex.lock();
    bindBuffer();
    Extensions::init();
    m_data = nullptr;
    if (Extensions::glMapBuffer)
        QP_GL_CHECK(m_data = Extensions::glMapBuffer(
                        m_target, m_target == GL_PIXEL_PACK_BUFFER ? GL_READ_ONLY : GL_READ_WRITE));
    return m_data;
}

void PixelBuffer::unmap()
{
    // Must precede the unbind, since unmapping acts on whichever buffer is bound to the target.
    if (Extensions::glUnmapBuffer)
        QP_GL_CHECK(Extensions::glUnmapBuffer(m_target));
    QP_GL_CHECK(glBindBuffer(m_target, 0));
    m_data = nullptr;
    m_mutex.unlock();
}

void PixelBuffer::fill(const std::shared_ptr<core::ImageBase>& image)
{
    if (!image)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::int32_t order = image->colorFormat();
    if (!detail::isPlainPixelOrder(order)) {
        LoggerSingleton::instance().logError(kTag, "Unsupported color format %d", order);
        return;
    }
    const void* data = detail::firstPixel(*image);
    if (!data) {
        LoggerSingleton::instance().logError(kTag, "Unsupported color format %d", order);
        return;
    }
    setup(std::int32_t(image->width()), std::int32_t(image->height()), std::int32_t(image->bitsPerPixel()),
        std::int32_t(image->pixelsPerLine()));
    // The storage is specified below, so a later bind must not reallocate it and discard the
    // pixels.
    m_changed = false;
    if (m_bufferId == 0)
        QP_GL_CHECK(glGenBuffers(1, &m_bufferId));
    QP_GL_CHECK(glBindBuffer(m_target, m_bufferId));
    // The last row ends after its own pixels: a view into a wider image may
    // have nothing readable beyond them.
    const std::int64_t used = m_height > 0
        ? std::int64_t(m_height - 1) * m_bytesPerRow + std::int64_t(m_width) * m_bitsPerPixel / 8
        : 0;
    // With width 100, stride 128, height 10 and 24 bits, used is 9 * 384 + 300 = 3756 of 3840
    // bytes. The buffer then gets its full size first and only the used part is copied.
    if (used == m_size) {
        QP_GL_CHECK(glBufferData(m_target, m_size, data, m_dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW));
    } else {
        QP_GL_CHECK(glBufferData(m_target, m_size, nullptr, m_dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW));
        QP_GL_CHECK(glBufferSubData(m_target, 0, used, data));
    }
    QP_GL_CHECK(glBindBuffer(m_target, 0));
}

} // namespace oal
