#include "device/hwdata/PortableOArchive.h"

#include "hwdata/PortableFloat.h"

#include "device/hwdata/PortableArchiveException.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>

#include <cstring>

namespace core {

portable_oarchive::portable_oarchive(std::ostream& os, unsigned int flags)
    : portable_oarchive(*os.rdbuf(), flags)
{
}

portable_oarchive::portable_oarchive(std::streambuf& sb, unsigned int flags)
    : primitive_base(sb, (flags & boost::archive::no_codecvt) != 0)
    , archive_base(flags)
    , m_flags(flags)
{
    if ((flags & boost::archive::no_header) == 0)
        writeHeader();
}

portable_oarchive::~portable_oarchive()
{
    // Hand everything written to the buffer's destination before the
    // primitive base restores the buffer's locale.
    m_sb.pubsync();
}

void portable_oarchive::writeHeader()
{
    const unsigned char signature = portable_archive_signature;
    put(&signature, 1);
    save(portable_archive_library_version);
}

void portable_oarchive::put(const unsigned char* bytes, std::size_t count)
{
    const auto written
        = m_sb.sputn(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    if (written != static_cast<std::streamsize>(count))
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error));
}

void portable_oarchive::saveUnsigned(std::uint64_t value)
{
    if (value == 0) {
        const unsigned char zero = 0;
        put(&zero, 1);
        return;
    }
    unsigned char data[8];
    unsigned char size = 0;
    for (std::uint64_t t = value; t != 0; t >>= 8)
        data[size++] = static_cast<unsigned char>(t & 0xFF);
    put(&size, 1);
    put(data, size);
}

void portable_oarchive::saveSigned(std::int64_t value)
{
    if (value >= 0) {
        saveUnsigned(static_cast<std::uint64_t>(value));
        return;
    }
    // Least number of low-order bytes from which the value is rebuilt by
    // filling the rest with 0xFF.
    unsigned char data[8];
    unsigned char count = 0;
    std::int64_t t = value;
    do {
        data[count++] = static_cast<unsigned char>(static_cast<std::uint64_t>(t) & 0xFF);
        t >>= 8; // arithmetic shift: stays negative
    } while (t != -1 && count < 8);
    const unsigned char size = static_cast<unsigned char>(0x100 - count);
    put(&size, 1);
    put(data, count);
}

void portable_oarchive::save(bool value)
{
    save(static_cast<std::uint8_t>(value ? 1 : 0));
}

void portable_oarchive::save(float value)
{
    if ((m_flags & no_infnan) != 0 && !std::isfinite(value))
        throw portable_archive_exception(
            std::string("serialization of illegal floating point value: ") + hwdata::floatValueText(value));
    saveUnsigned(hwdata::portableFloatBits(value));
}

void portable_oarchive::save(double value)
{
    if ((m_flags & no_infnan) != 0 && !std::isfinite(value))
        throw portable_archive_exception(
            std::string("serialization of illegal floating point value: ") + hwdata::floatValueText(value));
    saveUnsigned(hwdata::portableFloatBits(value));
}

void portable_oarchive::save(const std::string& value)
{
    saveUnsigned(value.size());
    if (!value.empty())
        put(reinterpret_cast<const unsigned char*>(value.data()), value.size());
}

void portable_oarchive::save_override(const boost::archive::version_type& t)
{
    save(static_cast<std::uint32_t>(t));
}

void portable_oarchive::save_override(const boost::archive::object_id_type& t)
{
    save(static_cast<std::uint32_t>(t));
}

void portable_oarchive::save_override(const boost::archive::object_reference_type& t)
{
    save(static_cast<std::uint32_t>(t));
}

void portable_oarchive::save_override(const boost::archive::class_id_type& t)
{
    save(static_cast<std::uint16_t>(static_cast<std::int16_t>(t)));
}

void portable_oarchive::save_override(const boost::archive::class_id_reference_type& t)
{
    save(static_cast<std::uint16_t>(static_cast<std::int16_t>(t)));
}

void portable_oarchive::save_override(const boost::archive::class_name_type& t)
{
    save(std::string(t));
}

void portable_oarchive::save_override(const boost::archive::tracking_type& t)
{
    save(static_cast<std::uint8_t>(t.t ? 1 : 0));
}

void portable_oarchive::save_override(const boost::serialization::collection_size_type& t)
{
    save(static_cast<std::uint64_t>(static_cast<std::size_t>(t)));
}

void portable_oarchive::save_override(const boost::serialization::item_version_type& t)
{
    save(static_cast<std::uint32_t>(t));
}

void portable_oarchive::save_override(const boost::serialization::library_version_type& t)
{
    save(static_cast<std::uint16_t>(t));
}

} // namespace core

// The framework's pieces for an archive of our own: only what this archive
// uses (its own header replaces the framework's init()).
namespace boost::archive {
template class detail::archive_serializer_map<core::portable_oarchive>;
template basic_binary_oprimitive<core::portable_oarchive, char,
    std::char_traits<char>>::basic_binary_oprimitive(std::basic_streambuf<char, std::char_traits<char>>&,
    bool);
template basic_binary_oprimitive<core::portable_oarchive, char,
    std::char_traits<char>>::~basic_binary_oprimitive();
} // namespace boost::archive
