/*
 * Keeps kSize bytes that read 0xFF until load or writeChunk fills them. A chunked write spans
 * several calls, and m_writing, m_writeOffset and m_cursor carry its place from one to the next.
 */
#include "scannersim/DeviceMemory.h"

#include <algorithm>
#include <cstring>

namespace scannersim {

DeviceMemory::DeviceMemory()
    : m_bytes(kSize, 0xFF)
{
}

void DeviceMemory::erase()
{
    std::fill(m_bytes.begin(), m_bytes.end(), 0xFF);
    m_writing = false;
}

void DeviceMemory::load(std::uint32_t offset, const std::vector<std::uint8_t>& bytes)
{
    if (offset < kSize)
        std::copy_n(bytes.begin(), std::min(bytes.size(), kSize - offset), m_bytes.begin() + offset);
}

bool DeviceMemory::writeChunk(std::uint32_t param0, const std::uint8_t* bytes, std::size_t length)
{
    const bool more = (param0 & 1u) != 0;
    const std::uint32_t offset = param0 & ~1u;
    // Chunks of one write repeat the same offset and are appended at m_cursor: two of 256 bytes at
    // an aligned 0x1000 land at 0x1000 and 0x1100. Another offset starts a new write.
    if (!m_writing || offset != m_writeOffset) {
        if (offset % kAlignment != 0)
            return false;
        m_writing = true;
        m_writeOffset = offset;
        m_cursor = offset;
    }
    // Subtracting from kSize, not adding to the cursor, keeps a huge length from wrapping past the
    // check.
    if (m_cursor > kSize || length > kSize - m_cursor) {
        m_writing = false;
        return false;
    }
    if (length > 0)
        std::memcpy(m_bytes.data() + m_cursor, bytes, length);
    m_cursor += length;
    if (!more)
        m_writing = false;
    return true;
}

bool DeviceMemory::read(std::uint32_t offset, std::uint8_t* out, std::size_t length) const
{
    if (offset > kSize || length > kSize - offset)
        return false;
    if (length > 0)
        std::memcpy(out, m_bytes.data() + offset, length);
    return true;
}

} // namespace scannersim
