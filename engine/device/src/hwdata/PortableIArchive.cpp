#include "device/hwdata/PortableIArchive.h"

#include "hwdata/PortableFloat.h"

#include "device/hwdata/PortableArchiveException.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>

#include <cstring>

namespace core {

namespace {

[[noreturn]] void throwCountBeyondData()
{
    throw portable_archive_exception("count or length exceeds the bytes left in the archive");
}

} // namespace

portable_iarchive::portable_iarchive(std::istream& is, unsigned int flags)
    : portable_iarchive(*is.rdbuf(), flags)
{
}

portable_iarchive::portable_iarchive(std::streambuf& sb, unsigned int flags)
    : primitive_base(sb, (flags & boost::archive::no_codecvt) != 0)
    , archive_base(flags)
    , m_flags(flags)
{
    if ((flags & boost::archive::no_header) == 0)
        readHeader();
    else
        set_library_version(boost::serialization::library_version_type(3));
}

portable_iarchive::~portable_iarchive()
{
    m_sb.pubsync();
}

void portable_iarchive::readHeader()
{
    unsigned char signature = 0;
    get(&signature, 1);
    if (signature != portable_archive_signature)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::invalid_signature));
    std::uint16_t version = 0;
    load(version);
    if (version > portable_archive_library_version)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::unsupported_version));
    set_library_version(boost::serialization::library_version_type(version));
}

unsigned portable_iarchive::libraryVersion() const
{
    return static_cast<unsigned>(get_library_version());
}

std::uint64_t portable_iarchive::remainingBytes()
{
    const std::streamsize available = m_sb.in_avail();
    return available > 0 ? static_cast<std::uint64_t>(available) : 0;
}

void portable_iarchive::get(unsigned char* bytes, std::size_t count)
{
    const auto read = m_sb.sgetn(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
    if (read != static_cast<std::streamsize>(count))
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}

std::uint64_t portable_iarchive::loadInteger(std::size_t width, bool isSigned)
{
    unsigned char sizeByte = 0;
    get(&sizeByte, 1);
    const int size = static_cast<signed char>(sizeByte); // NOLINT(bugprone-signed-char-misuse): signed
    if (size == 0)
        return 0;
    if (size < 0 && !isSigned)
        throw portable_archive_exception("cannot read a negative number into an unsigned type");
    const std::size_t count = static_cast<std::size_t>(size < 0 ? -size : size);
    if (count > width)
        throw portable_archive_exception("requested integer size exceeds type size: " + std::to_string(size));
    unsigned char data[8];
    get(data, count);
    std::uint64_t value = size < 0 ? ~std::uint64_t(0) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        value &= ~(std::uint64_t(0xFF) << (8 * i));
        value |= std::uint64_t(data[i]) << (8 * i);
    }
    return value;
}

void portable_iarchive::load(bool& value)
{
    unsigned char sizeByte = 0;
    get(&sizeByte, 1);
    if (sizeByte == 0) {
        value = false;
        return;
    }
    if (sizeByte != 1)
        throw portable_archive_exception("requested integer size exceeds type size: "
            + std::to_string(static_cast<signed char>(sizeByte)));
    unsigned char data = 0;
    get(&data, 1);
    value = data != 0;
}

void portable_iarchive::load(float& value)
{
    std::uint32_t bits = 0;
    load(bits);
    std::memcpy(&value, &bits, sizeof bits);
    if ((m_flags & no_infnan) != 0 && !std::isfinite(value))
        throw portable_archive_exception(
            std::string("serialization of illegal floating point value: ") + hwdata::floatValueText(value));
}

void portable_iarchive::load(double& value)
{
    std::uint64_t bits = 0;
    load(bits);
    std::memcpy(&value, &bits, sizeof bits);
    if ((m_flags & no_infnan) != 0 && !std::isfinite(value))
        throw portable_archive_exception(
            std::string("serialization of illegal floating point value: ") + hwdata::floatValueText(value));
}

void portable_iarchive::load(std::string& value)
{
    std::uint64_t length = 0;
    load(length);
    if (length > remainingBytes())
        throwCountBeyondData();
    value.resize(static_cast<std::size_t>(length));
    if (length != 0)
        get(reinterpret_cast<unsigned char*>(&value[0]), static_cast<std::size_t>(length));
}

// Item forms by library version L, as the framework wrote them over its
// history.

void portable_iarchive::load_override(boost::archive::version_type& t)
{
    const unsigned l = libraryVersion();
    if (l >= 8 || l <= 2) {
        std::uint32_t v = 0;
        load(v);
        t = boost::archive::version_type(v);
    } else if (l == 6) {
        std::uint16_t v = 0;
        load(v);
        t = boost::archive::version_type(v);
    } else {
        std::uint8_t v = 0;
        load(v);
        t = boost::archive::version_type(v);
    }
}

void portable_iarchive::load_override(boost::archive::object_id_type& t)
{
    std::uint32_t v = 0;
    load(v);
    t = boost::archive::object_id_type(v);
}

void portable_iarchive::load_override(boost::archive::class_id_type& t)
{
    const unsigned l = libraryVersion();
    int id = 0;
    if (l >= 8) {
        std::uint16_t v = 0;
        load(v);
        id = v;
    } else if (l == 7) {
        std::int16_t v = 0;
        load(v);
        id = v;
    } else {
        std::int32_t v = 0;
        load(v);
        id = v;
    }
    // Class ids are 16-bit inside the framework.
    t = boost::archive::class_id_type(static_cast<int>(static_cast<std::int16_t>(id)));
}

void portable_iarchive::load_override(boost::archive::class_id_reference_type& t)
{
    load_override(static_cast<boost::archive::class_id_type&>(t));
}

void portable_iarchive::load_override(boost::archive::class_name_type& t)
{
    std::string name;
    load(name);
    if (name.size() > BOOST_SERIALIZATION_MAX_KEY_SIZE - 1)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::invalid_class_name));
    std::memcpy(t.t, name.data(), name.size());
    t.t[name.size()] = '\0';
}

void portable_iarchive::load_override(boost::archive::tracking_type& t)
{
    if (libraryVersion() >= 7) {
        std::int8_t v = 0;
        load(v);
        t = boost::archive::tracking_type(v != 0);
    } else {
        bool v = false;
        load(v);
        t = boost::archive::tracking_type(v);
    }
}

void portable_iarchive::load_override(boost::serialization::collection_size_type& t)
{
    std::uint64_t count = 0;
    if (libraryVersion() >= 6) {
        load(count);
    } else {
        std::uint32_t v = 0;
        load(v);
        count = v;
    }
    // Every element takes at least one byte, so a larger count cannot be
    // genuine; refusing it here keeps the container from allocating for it.
    if (count > remainingBytes())
        throwCountBeyondData();
    t = boost::serialization::collection_size_type(static_cast<std::size_t>(count));
}

void portable_iarchive::load_override(boost::serialization::item_version_type& t)
{
    std::uint32_t v = 0;
    load(v);
    t = boost::serialization::item_version_type(v);
}

void portable_iarchive::load_override(boost::serialization::library_version_type& t)
{
    std::uint16_t v = 0;
    load(v);
    t = boost::serialization::library_version_type(v);
}

} // namespace core

namespace boost::archive {
template class detail::archive_serializer_map<core::portable_iarchive>;
template basic_binary_iprimitive<core::portable_iarchive, char,
    std::char_traits<char>>::basic_binary_iprimitive(std::basic_streambuf<char, std::char_traits<char>>&,
    bool);
template basic_binary_iprimitive<core::portable_iarchive, char,
    std::char_traits<char>>::~basic_binary_iprimitive();
} // namespace boost::archive
