#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scannersim {

// The scanner's 1 MiB of non-volatile memory, erased to 0xFF. A write
// arrives in chunks: every chunk of one write names the write's start
// offset, with bit 0 set while more chunks follow, and the device appends
// them one after another.
class DeviceMemory {
public:
    static constexpr std::size_t kSize = 0x100000;
    static constexpr std::uint32_t kAlignment = 0x1000;

    DeviceMemory();

    // True when the chunk was stored; false (nothing stored) for an
    // unaligned start, a chunk that would leave the memory, or a chunk that
    // does not continue the write in progress.
    bool writeChunk(std::uint32_t param0, const std::uint8_t* bytes, std::size_t length);
    // False when the range leaves the memory.
    bool read(std::uint32_t offset, std::uint8_t* out, std::size_t length) const;
    void erase();

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    void load(std::uint32_t offset, const std::vector<std::uint8_t>& bytes);

private:
    std::vector<std::uint8_t> m_bytes;
    bool m_writing = false;
    std::uint32_t m_writeOffset = 0; // start of the write in progress
    std::size_t m_cursor = 0; // where its next chunk goes
};

} // namespace scannersim
