#pragma once

#include "foundation/image/ImageBase.h"

namespace core {

// A view on pixels that someone else owns; whoever makes the view keeps the
// pixels alive while it is used.
template <typename T, EPixelType P = PixelTraits<T>::pixelType> class ImageRawRef : public Image<T, P> {
public:
    ImageRawRef(T* data, const Size& size, std::uint64_t bytesPerLine, EColorFormat colorFormat)
        : Image<T, P>(colorFormat, size)
        , m_data(data)
        , m_bytesPerLine(bytesPerLine)
    {
    }
    ImageRawRef(const ImageRawRef&) = default;
    ImageRawRef& operator=(const ImageRawRef&) = default;

    std::uint64_t bytesPerLine() const override { return m_bytesPerLine; }
    T* pixel(int x, int y) override { return Image<T, P>::address(m_data, m_bytesPerLine, x, y); }
    const T* pixel(int x, int y) const override { return Image<T, P>::address(m_data, m_bytesPerLine, x, y); }

private:
    T* m_data;
    std::uint64_t m_bytesPerLine;
};

using ImageRawRefUChar1 = ImageRawRef<uchar1>;
using ImageRawRefUChar2 = ImageRawRef<uchar2>;
using ImageRawRefUChar3 = ImageRawRef<uchar3>;
using ImageRawRefUChar4 = ImageRawRef<uchar4>;

} // namespace core
