#pragma once

#include <cstdint>
#include <cstdio>

namespace oal {

// Integers on C files, most significant byte first, each in one read or
// write. A read value is meaningful only when the result is true.
bool writeInt32BigEndian(std::FILE* file, std::int32_t value);
bool readInt32BigEndian(std::FILE* file, std::int32_t& value);
bool writeInt64BigEndian(std::FILE* file, std::uint64_t value);
bool readInt64BigEndian(std::FILE* file, std::uint64_t& value);

} // namespace oal
