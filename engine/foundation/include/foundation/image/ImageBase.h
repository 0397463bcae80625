#pragma once

#include "foundation/image/PixelTypes.h"
#include "foundation/image/Property.h"

#include <cstddef>
#include <cstdint>

namespace core {

// An engine image: pixel type, channel order, size, region of interest and
// properties. Storage is up to the concrete class; images are shared through
// shared pointers to this base.
class ImageBase : public PropertyContainer {
public:
    ~ImageBase() override = default;

    virtual std::uint64_t byteCount() const { return std::uint64_t(m_size.height) * bytesPerLine(); }
    virtual std::uint64_t bytesPerLine() const = 0;
    virtual std::uint64_t pixelsPerLine() const = 0;
    virtual std::uint32_t bitsPerPixel() const = 0;
    virtual bool isContinuous() const { return m_size.height == 1 || pixelsPerLine() == m_size.width; }

    // Bytes per pixel of the pixel type.
    std::uint32_t depth() const { return core::depth(m_pixelType); }

    EPixelType pixelType() const { return m_pixelType; }
    EColorFormat colorFormat() const { return m_colorFormat; }
    const Size& size() const { return m_size; }
    std::uint32_t width() const { return m_size.width; }
    std::uint32_t height() const { return m_size.height; }
    const Rect& roi() const { return m_roi; }
    void setRoi(const Rect& roi) { m_roi = roi; }

protected:
    ImageBase(EPixelType pixelType, EColorFormat colorFormat, const Size& size)
        : m_pixelType(pixelType)
        , m_colorFormat(colorFormat)
        , m_size(size)
        , m_roi{0, 0, size.width, size.height}
    {
    }
    ImageBase(const ImageBase&) = default;
    ImageBase& operator=(const ImageBase&) = default;

    void setColorFormat(EColorFormat colorFormat) { m_colorFormat = colorFormat; }
    // For images whose storage lives elsewhere (a GL texture) and changes
    // kind and size after construction. The region of interest is left alone.
    void setPixelType(EPixelType pixelType) { m_pixelType = pixelType; }
    void setImageSize(const Size& size) { m_size = size; }

private:
    EPixelType m_pixelType;
    EColorFormat m_colorFormat;
    Size m_size;
    Rect m_roi;
};

// An image of element type T (pixel type P). Rows are bytesPerLine() apart.
template <typename T, EPixelType P = PixelTraits<T>::pixelType> class Image : public ImageBase {
    static_assert(PixelTraits<T>::pixelType == P, "element type and pixel type must match");

public:
    using Element = T;
    static constexpr EPixelType kPixelType = P;

    std::uint64_t pixelsPerLine() const override { return bytesPerLine() / sizeof(T); }
    std::uint32_t bitsPerPixel() const override { return 8 * sizeof(T); }
    // Compared in bytes: 3-byte pixels in 4-byte aligned rows leave a gap that
    // a count of whole pixels per line would hide.
    bool isContinuous() const override
    {
        return size().height == 1 || bytesPerLine() == std::uint64_t(size().width) * sizeof(T);
    }

    virtual T* roiData() { return pixel(roi().x, roi().y); }
    virtual T* data(int x, int y) { return pixel(x, y); }
    virtual T* pixel(int x, int y) = 0;
    virtual const T* pixel(int x, int y) const = 0;

protected:
    Image(EColorFormat colorFormat, const Size& size)
        : ImageBase(P, colorFormat, size)
    {
    }
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;

    // Rows are addressed by their byte pitch, so pitches that are no multiple
    // of the element size (3-byte pixels in 4-byte aligned rows) stay exact.
    static T* address(void* first, std::uint64_t pitch, int x, int y)
    {
        return reinterpret_cast<T*>(static_cast<std::uint8_t*>(first) + std::int64_t(y) * std::int64_t(pitch)
            + std::int64_t(x) * std::int64_t(sizeof(T)));
    }
};

} // namespace core
