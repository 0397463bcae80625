/*
 * Offers the pixel buffer operations on an image in ordinary memory instead of a GL buffer object.
 * Filling shares the given image without copying it, and map returns the address of its first
 * pixel. Bind makes sure an image of the recorded size exists, then sets the unpack state.
 */
#include "render/gl/PixelBuffer.h"

#include "ImagePixels.h"
#include "foundation/image/ImageRawManaged.h"
#include "foundation/logging/BaseLogger.h"

namespace oal {

namespace {
constexpr const char* kTag = "./rendering/opengl/pixel_image_buffer";

bool isPlanarPixelOrder(std::int32_t order)
{
    return (order >= 50 && order <= 53) || order == 60;
}
} // namespace

PixelImageBuffer::~PixelImageBuffer()
{
    m_image.reset();
}

void* PixelImageBuffer::map()
{
    // Held until unmap, so the two calls must be paired. The pointer is null after an assign that
    // failed.
    m_mutex.lock();
    return m_data;
}

void PixelImageBuffer::unmap()
{
    m_mutex.unlock();
}

void PixelImageBuffer::fill(const std::shared_ptr<core::ImageBase>& image)
{
    // Setup runs only after a successful assign, so a rejected image leaves the recorded size as
    // it was. A null image is refused before assign and keeps the current one.
    if (image && assign(image)) {
        setup(std::int32_t(image->width()), std::int32_t(image->height()),
            std::int32_t(image->bitsPerPixel()), std::int32_t(image->pixelsPerLine()));
        return;
    }
    LoggerSingleton::instance().logError(kTag, "could not fill content, something went wrong!");
}

bool PixelImageBuffer::assign(const std::shared_ptr<core::ImageBase>& image)
{
    // The image is held even when its pixel order is then rejected; only m_data tells whether its
    // pixels can be used.
    m_image = image;
    const std::int32_t order = image ? std::int32_t(image->colorFormat()) : -1;
    if (!image || !(detail::isPlainPixelOrder(order) || isPlanarPixelOrder(order))) {
        // Never left pointing into an image this buffer no longer holds.
        m_data = nullptr;
        LoggerSingleton::instance().logError(kTag, "Could not assign image, wrong pixel order: %i", order);
        return false;
    }
    m_data = detail::firstPixel(*image);
    return m_data != nullptr;
}

void PixelImageBuffer::allocate(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel)
{
    // Compared by the image's own bit count: a two-plane frame's pixel type
    // gives no per-pixel depth of its first plane.
    const bool fits = m_image && std::int32_t(m_image->width()) == width
        && std::int32_t(m_image->height()) == height && std::int32_t(m_image->bitsPerPixel()) == bitsPerPixel;
    // An image that came in through fill matches the size recorded from it, so it is kept here and
    // its pointer refreshed. Allocating anew would lose its content.
    if (fits) {
        if (!assign(m_image))
            LoggerSingleton::instance().logError(kTag, "Could not assign image, something went wrong!");
        return;
    }
    const core::Size size{std::uint32_t(width), std::uint32_t(height), 1};
    std::shared_ptr<core::ImageBase> image;
    switch (bitsPerPixel) {
    case 8:
        image = std::make_shared<core::ImageRawManagedUChar1>(size, core::EColorFormat_Gray);
        break;
    case 16:
        image = std::make_shared<core::ImageRawManagedUChar2>(size, static_cast<core::EColorFormat>(5));
        break;
    case 24:
        image = std::make_shared<core::ImageRawManagedUChar3>(size, core::EColorFormat_RGB);
        break;
    case 32:
        image = std::make_shared<core::ImageRawManagedUChar4>(size, core::EColorFormat_RGBA);
        break;
    default:
        // An unknown depth leaves the previous image and pointer in place.
        LoggerSingleton::instance().logError(kTag, "Unknown depth %i, cannot handle this", bitsPerPixel);
        return;
    }
    m_image = image;
    m_data = detail::firstPixel(*m_image);
}

void PixelImageBuffer::bind()
{
    // Setup raises m_changed when the byte size differs, so this covers both a plain setup, which
    // has no image yet, and a fill with a new size.
    if (m_changed)
        allocate(m_width, m_height, m_bitsPerPixel);
    beginUnpack();
}

void PixelImageBuffer::unbind()
{
    endUnpack();
}

} // namespace oal
