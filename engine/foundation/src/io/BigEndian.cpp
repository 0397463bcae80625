#include "foundation/io/BigEndian.h"

#include <boost/endian/conversion.hpp>

namespace oal {

namespace {

template <typename T> bool writeBig(std::FILE* file, T value)
{
    const T big = boost::endian::native_to_big(value);
    return std::fwrite(&big, sizeof big, 1, file) == 1;
}

template <typename T> bool readBig(std::FILE* file, T& value)
{
    T big{};
    if (std::fread(&big, sizeof big, 1, file) != 1)
        return false;
    value = boost::endian::big_to_native(big);
    return true;
}

} // namespace

bool writeInt32BigEndian(std::FILE* file, std::int32_t value)
{
    return writeBig(file, value);
}

bool readInt32BigEndian(std::FILE* file, std::int32_t& value)
{
    return readBig(file, value);
}

bool writeInt64BigEndian(std::FILE* file, std::uint64_t value)
{
    return writeBig(file, value);
}

bool readInt64BigEndian(std::FILE* file, std::uint64_t& value)
{
    return readBig(file, value);
}

} // namespace oal
