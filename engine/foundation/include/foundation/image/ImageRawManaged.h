#pragma once

#include "foundation/image/ImageAllocator.h"
#include "foundation/image/ImageBase.h"

#include <memory>

namespace core {

// An image owning a 32-byte aligned pixel buffer from the image allocator.
// Rows are packed (width x element size apart); the pixels go back to the
// allocator when the last holder of the buffer lets go.
template <typename T, EPixelType P = PixelTraits<T>::pixelType> class ImageRawManaged : public Image<T, P> {
public:
    ImageRawManaged(const Size& size, EColorFormat colorFormat, bool zeroFill = false)
        : Image<T, P>(colorFormat, size)
    {
        auto allocation = ImageAllocator<T>::alloc(size.width, size.height, zeroFill);
        m_pixels = std::move(allocation.pixels);
        m_bytesPerLine = allocation.bytesPerLine;
    }
    ImageRawManaged(const ImageRawManaged&) = delete;
    ImageRawManaged& operator=(const ImageRawManaged&) = delete;

    std::uint64_t bytesPerLine() const override { return m_bytesPerLine; }
    T* pixel(int x, int y) override { return Image<T, P>::address(m_pixels.get(), m_bytesPerLine, x, y); }
    const T* pixel(int x, int y) const override
    {
        return Image<T, P>::address(m_pixels.get(), m_bytesPerLine, x, y);
    }

    const std::shared_ptr<T>& pixels() const { return m_pixels; }

private:
    std::shared_ptr<T> m_pixels;
    std::uint64_t m_bytesPerLine = 0;
};

using ImageRawManagedUChar1 = ImageRawManaged<uchar1>;
using ImageRawManagedUChar2 = ImageRawManaged<uchar2>;
using ImageRawManagedUChar3 = ImageRawManaged<uchar3>;
using ImageRawManagedUChar4 = ImageRawManaged<uchar4>;
using ImageRawManagedFloat1 = ImageRawManaged<float1>;
using ImageRawManagedFloat3 = ImageRawManaged<float3>;
using ImageRawManagedFloat4 = ImageRawManaged<float4>;

} // namespace core
