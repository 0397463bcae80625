#include "core/kit/Image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace velmor {

namespace {

// The byte count of a 4-byte-per-pixel image, or 0 when the geometry is empty
// or the count does not fit the 32-bit size field (a wrapped count would let
// readers of width x height x 4 bytes run past the copy).
std::uint32_t byteCountOf(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4U;
    if (bytes > std::numeric_limits<std::uint32_t>::max())
        return 0;
    return static_cast<std::uint32_t>(bytes);
}

std::uint8_t* copyOf(const std::uint8_t* pixels, std::uint32_t size)
{
    if (pixels == nullptr || size == 0)
        return nullptr;
    auto* data = new std::uint8_t[size];
    std::memcpy(data, pixels, size);
    return data;
}

} // namespace

Image::Image(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::int32_t dpi,
    const Rect& selection, float rotation)
    : m_width(width)
    , m_height(height)
    , m_dpi(dpi)
    , m_rotation(rotation)
    , m_selection(selection)
{
    const std::uint32_t size = pixels != nullptr ? byteCountOf(width, height) : 0;
    m_data = copyOf(pixels, size);
    m_size = m_data != nullptr ? size : 0;
}

Image::Image(const Image& other)
    : m_data(copyOf(other.m_data, other.m_size))
    , m_width(other.m_width)
    , m_height(other.m_height)
    , m_size(other.m_size)
    , m_dpi(other.m_dpi)
    , m_rotation(other.m_rotation)
    , m_selection(other.m_selection)
{
}

Image& Image::operator=(const Image& other)
{
    if (this != &other) {
        Image copy(other);
        swap(copy);
    }
    return *this;
}

Image::Image(Image&& other) noexcept
{
    swap(other);
}

Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other) {
        Image empty;
        swap(empty);
        swap(other);
    }
    return *this;
}

Image::~Image()
{
    delete[] m_data;
}

void Image::swap(Image& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_size, other.m_size);
    std::swap(m_dpi, other.m_dpi);
    std::swap(m_rotation, other.m_rotation);
    std::swap(m_selection, other.m_selection);
}

} // namespace velmor
