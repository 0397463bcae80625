#pragma once

#include <cstddef>
#include <cstdint>

namespace Utilities {

// The standard CRC-32 (reflected 0x04C11DB7, initial 0xFFFFFFFF, final
// complement): the checksum of the hardware-data block in device memory.
std::uint32_t crc32Checksum(const void* data, std::size_t size);

// CRC-16/ARC (reflected 0x8005, initial 0, no final XOR): the check word of
// the full serial.
std::uint16_t crc16Arc(const void* data, std::size_t size);

} // namespace Utilities
