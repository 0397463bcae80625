#pragma once

#include <boost/archive/basic_binary_oarchive.hpp>
#include <boost/archive/basic_binary_oprimitive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>

namespace core {

// Flags beyond the framework's own (no_header = 1, no_codecvt = 2).
enum portable_archive_flags : unsigned int {
    // Refuse infinities and NaNs instead of writing or accepting them.
    no_infnan = 64,
};

// The library version written into every header and the highest a reader
// accepts. Archives already stored on scanners carry it, so it stays fixed
// whatever version the serialization framework itself reports.
constexpr std::uint16_t portable_archive_library_version = 10;
constexpr unsigned char portable_archive_signature = 0x2A;

// Writes the compact, byte-order independent binary form of an object stream:
// every integer as a size byte followed by only the little-endian bytes it
// needs, floating-point values as their bit patterns in the same integer form.
// Bytes go straight to the stream's buffer; the stream's state is not used.
class portable_oarchive
    : public boost::archive::basic_binary_oprimitive<portable_oarchive, char, std::char_traits<char>>,
      public boost::archive::basic_binary_oarchive<portable_oarchive> {
    using primitive_base
        = boost::archive::basic_binary_oprimitive<portable_oarchive, char, std::char_traits<char>>;
    using archive_base = boost::archive::basic_binary_oarchive<portable_oarchive>;

public:
    explicit portable_oarchive(std::ostream& os, unsigned int flags = 0);
    explicit portable_oarchive(std::streambuf& sb, unsigned int flags = 0);
    ~portable_oarchive() override;

    // Primitive items, one overload family per kind.
    void save(bool value);
    void save(float value);
    void save(double value);
    void save(const std::string& value);
    template <class T> std::enable_if_t<std::is_integral_v<T>> save(const T& value)
    {
        static_assert(sizeof(T) <= 8, "integers wider than 64 bits have no portable form");
        if constexpr (std::is_signed_v<T>)
            saveSigned(static_cast<std::int64_t>(value));
        else
            saveUnsigned(static_cast<std::uint64_t>(value));
    }

    // Framework items, always in the library-version-10 forms.
    template <class T> void save_override(const T& t) { archive_base::save_override(t); }
    void save_override(const boost::archive::version_type& t);
    void save_override(const boost::archive::object_id_type& t);
    void save_override(const boost::archive::object_reference_type& t);
    void save_override(const boost::archive::class_id_type& t);
    void save_override(const boost::archive::class_id_reference_type& t);
    void save_override(const boost::archive::class_id_optional_type&) { }
    void save_override(const boost::archive::class_name_type& t);
    void save_override(const boost::archive::tracking_type& t);
    void save_override(const boost::serialization::collection_size_type& t);
    void save_override(const boost::serialization::item_version_type& t);
    void save_override(const boost::serialization::library_version_type& t);

private:
    void writeHeader();
    void saveSigned(std::int64_t value);
    void saveUnsigned(std::uint64_t value);
    void put(const unsigned char* bytes, std::size_t count);

    unsigned int m_flags;
};

} // namespace core

BOOST_SERIALIZATION_REGISTER_ARCHIVE(::core::portable_oarchive)
