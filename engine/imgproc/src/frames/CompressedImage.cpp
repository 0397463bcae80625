/*
 * Holds the encoded bytes of a frame in an owned buffer whose capacity may exceed the stored
 * length, so that setData can refill it without a new allocation.
 */
#include "imgproc/frames/CompressedImage.h"

#include <foundation/image/Exception.h>

#include <cstring>
#include <new>

namespace Utilities {

namespace {

std::unique_ptr<std::uint8_t[]> buffer(std::int32_t bytes)
{
    // A negative count would turn into a huge size_t in the cast below.
    if (bytes < 0)
        throw std::bad_alloc();
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[std::size_t(bytes)]);
}

} // namespace

// With allocate false just the capacity is noted; setData then refuses non-empty data until
// allocate has run.
CompressedImage::CompressedImage(std::int32_t capacity, bool allocate)
    : m_capacity(capacity)
{
    if (capacity < 0)
        throw std::bad_alloc();
    if (allocate)
        m_data = buffer(capacity);
}

CompressedImage::CompressedImage(const std::uint8_t* bytes, std::int32_t length)
    : m_data(buffer(length))
    , m_size(length)
    , m_capacity(length)
{
    if (length > 0)
        std::memcpy(m_data.get(), bytes, std::size_t(length));
}

void CompressedImage::allocate(std::int32_t capacity)
{
    // Allocated first, so that a throw leaves the old buffer and capacity in place; on success the
    // old bytes are gone.
    m_data = buffer(capacity);
    m_capacity = capacity;
}

void CompressedImage::setData(const std::uint8_t* bytes, std::int32_t length)
{
    if (length < 0)
        throw std::bad_alloc();
    if (length > m_capacity || (length > 0 && !m_data))
        QP_CORE_THROW("encoded frame does not fit into the buffer", "setData");
    if (length > 0)
        std::memcpy(m_data.get(), bytes, std::size_t(length));
    m_size = length;
}

void CompressedImage::setInfo(const Info& info, std::int32_t value)
{
    m_info = info;
    m_infoValue = value;
}

} // namespace Utilities
