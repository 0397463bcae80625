#include "device/hwdata/Checksums.h"

#include <boost/crc.hpp>
#include <zlib.h>

#include <limits>

namespace Utilities {

std::uint32_t crc32Checksum(const void* data, std::size_t size)
{
    // zlib takes at most a uInt per call.
    auto crc = ::crc32(0L, Z_NULL, 0);
    const auto* bytes = static_cast<const Bytef*>(data);
    while (size > 0) {
        const std::size_t chunk = std::min<std::size_t>(size, std::numeric_limits<uInt>::max());
        crc = ::crc32(crc, bytes, static_cast<uInt>(chunk));
        bytes += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

std::uint16_t crc16Arc(const void* data, std::size_t size)
{
    boost::crc_16_type crc;
    crc.process_bytes(data, size);
    return crc.checksum();
}

} // namespace Utilities
