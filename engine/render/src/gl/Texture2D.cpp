/*
 * Feeds a 2D texture from an engine image. setImage() records the image, chooses the internal
 * format from its depth and marks the texture dirty; the transfer waits for update(), normally
 * reached through bind(). m_allocated and m_dirty steer that transfer: the first tells whether GL
 * storage of the right shape exists, the second whether there is new content. A two-plane image is
 * split, with the first plane in this texture and the second in a child texture held by the
 * PropertyUvPointer property.
 */
#include "render/gl/Texture2D.h"

// The archives come first so that the registration at the end of this file,
// which every user of a texture links in, covers them.
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

#include "render/gl/TextureSerialization.h"

#include "foundation/image/ImageRawRef.h"
#include "foundation/logging/BaseLogger.h"
#include "render/gl/GlErrors.h"
#include "render/gl/PixelBuffer.h"

namespace oal {

namespace {
constexpr const char* kTag = "./rendering/opengl/texture2d";
constexpr std::int32_t kTwoPlanePixelType = 50;
constexpr std::int32_t kHalfWidthChromaOrder = 60;
} // namespace

Texture2D::Texture2D()
    : Texture(GL_TEXTURE_2D)
{
}

Texture2D::Texture2D(const std::shared_ptr<core::ImageBase>& image)
    : Texture2D()
{
    setImage(image, true);
}

Texture2D::~Texture2D()
{
    m_image.reset();
}

void Texture2D::setPixelOrder(std::int32_t order)
{
    setColorFormat(static_cast<core::EColorFormat>(order));
}

// Sets the description of the image without any pixels or GL calls. Clearing m_allocated makes the
// next update() define the storage anew with glTexImage2D.
void Texture2D::restoreImagePart(
    core::EPixelType pixelType, core::EColorFormat order, const core::Size& size, const core::Rect& roi)
{
    setPixelType(pixelType);
    setColorFormat(order);
    setImageSize(size);
    setRoi(roi);
    m_allocated = false;
    m_dirty = true;
}

// An unchanged size keeps the storage, so the next update() can write into it; a different one
// forces a new glTexImage2D. The region of interest is reset to the full area either way.
void Texture2D::setSize(std::uint32_t width, std::uint32_t height)
{
    if (width != this->width() || height != this->height())
        m_allocated = false;
    setImageSize(core::Size{width, height, 1});
    setRoi(core::Rect{0, 0, width, height});
    m_dirty = true;
}

// Can be called per frame: with equal size and depth the existing storage is kept, so a run of 640
// x 480 RGB images allocates once and then goes through glTexSubImage2D. A null image is logged
// and changes nothing.
void Texture2D::setImage(const std::shared_ptr<core::ImageBase>& image, bool copyProperties)
{
    if (!image) {
        LoggerSingleton::instance().logError(kTag, "No image to take as texture content");
        return;
    }
    // Before anything is taken over: an image without a known depth throws here.
    const std::uint32_t imageDepth = image->depth();
    // Compared before setImageSize() and setPixelType() below overwrite the old values, after
    // which the geometry would always look the same.
    const bool sameGeometry = image->size() == size() && imageDepth == depth();
    m_allocated = m_allocated && sameGeometry;

    m_image = image;
    m_storageOnly = false;
    setRoi(image->roi());
    if (copyProperties && image.get() != this)
        this->copyProperties(*image);

    if (image->pixelType() == kTwoPlanePixelType) {
        auto* planes = dynamic_cast<TwoPlaneImage*>(image.get());
        auto& uv = getOrCreate<PropertyUvPointer>();
        // The child texture is reused from one image to the next, so its GL name and storage
        // survive as long as the chroma size stays the same.
        if (!uv.value)
            uv.value = std::make_shared<Texture2D>();
        std::shared_ptr<Texture2D> chroma = uv.value;
        if (!planes) {
            LoggerSingleton::instance().logError(kTag, "Two-plane image without a second plane");
        } else if (image->colorFormat() == kHalfWidthChromaOrder) {
            // This order has chroma at half width and full height, one channel per texel: a 640 x
            // 480 image gives a 320 x 480 view. The plane's own bytes per line are passed on,
            // since its rows may be longer than the view is wide.
            const core::Size viewSize{image->width() / 2, image->height(), 1};
            chroma->setImage(std::make_shared<core::ImageRawRefUChar1>(
                                 static_cast<core::uchar1*>(planes->secondPlaneData()), viewSize,
                                 planes->secondPlaneBytesPerLine(), core::EColorFormat_Gray),
                true);
        } else {
            // Here chroma is halved both ways with two channels per texel: 640 x 480 gives 320 x
            // 240. The division rounds down, so a width of 641 also gives 320.
            const core::Size viewSize{image->width() / 2, image->height() / 2, 1};
            chroma->setImage(std::make_shared<core::ImageRawRefUChar2>(
                                 static_cast<core::uchar2*>(planes->secondPlaneData()), viewSize,
                                 planes->secondPlaneBytesPerLine(), static_cast<core::EColorFormat>(5)),
                true);
        }
        setInternalFormat(GL_LUMINANCE);
        getOrCreate<PropertyUvPointer>().value = chroma;
    } else {
        // Erased by a key made once: this runs for every frame.
        static const std::string uvKey = core::propertyKey(PropertyUvPointer::propertyName(), std::string());
        properties().erase(uvKey);
        switch (imageDepth) {
        case 1:
            setInternalFormat(GL_LUMINANCE);
            break;
        case 2:
            setInternalFormat(GL_LUMINANCE_ALPHA);
            break;
        case 3:
            setInternalFormat(GL_RGB);
            break;
        case 4:
            setInternalFormat(GL_RGBA);
            break;
        default:
            LoggerSingleton::instance().logError(kTag, "Wrong image depth, might not work!");
            break;
        }
    }

    // Must follow setInternalFormat(), which sets a pixel type and colour order of its own; the
    // image's values have to win.
    setPixelType(image->pixelType());
    setColorFormat(image->colorFormat());
    setImageSize(image->size());
    m_dirty = true;
}

// Works bound or unbound. When called outside bind() it saves the current binding, creates the GL
// name if needed, and restores the binding at the end.
void Texture2D::update()
{
    const GLenum internalColorFormat = m_internalFormat;
    if (!m_bound) {
        pushBinding();
        if (m_textureId == 0)
            QP_GL_CHECK(glGenTextures(1, &m_textureId));
    }
    QP_GL_CHECK(glBindTexture(GL_TEXTURE_2D, m_textureId));

    if (!m_pixelBuffer) {
        if (m_usePixelBuffer && PixelBuffer::isSupported())
            m_pixelBuffer = std::make_unique<PixelBuffer>();
        else if (!m_storageOnly)
            m_pixelBuffer = std::make_unique<PixelImageBuffer>();
    }

    bool upload = true;
    const GLvoid* data = nullptr;
    if (m_pixelBuffer) {
        m_pixelBuffer->setPack(false);
        // With no image to copy, the buffer is sized from the texture's dimensions; a depth of 4
        // bytes per pixel passes 32 as the third argument.
        if (m_usePixelBuffer && !m_image)
            m_pixelBuffer->setup(std::int32_t(width()), std::int32_t(height()), std::int32_t(8 * depth()), 0);
        else if (m_image && m_dirty)
            m_pixelBuffer->fill(m_image);
        m_pixelBuffer->bind();
        upload = m_pixelBuffer->uploadsThroughGl();
        data = m_pixelBuffer->data();
    }

    if (upload) {
        // Reached with nothing to send when, say, just the filter changed: the pixels stay as they
        // are and applyParameters() below does the work.
        const bool skip = m_allocated && !m_dirty && (!m_pixelBuffer || !m_pixelBuffer->isChanged());
        if (skip) {
            // Nothing new to send.
        } else if (m_allocated) {
            QP_GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width(), height(),
                formatFromInternalFormat(internalColorFormat),
                !data ? typeFromFormat(internalColorFormat) : GL_UNSIGNED_BYTE, data));
        } else {
            // Defines the storage, and with null data and no buffer bound leaves its content
            // undefined. For null data the type comes from the internal format; client data is
            // sent as unsigned bytes.
            QP_GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, internalColorFormat, width(), height(), 0,
                formatFromInternalFormat(internalColorFormat),
                !data ? typeFromFormat(internalColorFormat) : GL_UNSIGNED_BYTE, data));
        }
    }

    if (m_pixelBuffer) {
        m_pixelBuffer->unbind();
        m_pixelBuffer->setChanged(false);
    }
    applyParameters();
    if (!m_bound)
        popBinding();
    m_allocated = true;
    m_dirty = false;
}

} // namespace oal

BOOST_CLASS_EXPORT_IMPLEMENT(oal::PropertyUvPointer)
BOOST_CLASS_EXPORT_IMPLEMENT(oal::Texture2D)
