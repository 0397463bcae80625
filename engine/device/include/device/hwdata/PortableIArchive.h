#pragma once

#include "device/hwdata/PortableOArchive.h"

#include <boost/archive/basic_binary_iarchive.hpp>
#include <boost/archive/basic_binary_iprimitive.hpp>

#include <cstdint>
#include <istream>
#include <string>
#include <type_traits>

namespace core {

// Reads the form written by portable_oarchive, and the item forms of every
// older library version from the header on. Every count and length read is
// checked against the bytes the stream buffer still holds before anything is
// allocated for it, so a corrupt archive fails instead of exhausting memory;
// this relies on the buffer reporting what it holds (memory buffers and
// files do).
class portable_iarchive
    : public boost::archive::basic_binary_iprimitive<portable_iarchive, char, std::char_traits<char>>,
      public boost::archive::basic_binary_iarchive<portable_iarchive> {
    using primitive_base
        = boost::archive::basic_binary_iprimitive<portable_iarchive, char, std::char_traits<char>>;
    using archive_base = boost::archive::basic_binary_iarchive<portable_iarchive>;

public:
    explicit portable_iarchive(std::istream& is, unsigned int flags = 0);
    explicit portable_iarchive(std::streambuf& sb, unsigned int flags = 0);
    ~portable_iarchive() override;

    void load(bool& value);
    void load(float& value);
    void load(double& value);
    void load(std::string& value);
    template <class T> std::enable_if_t<std::is_integral_v<T>> load(T& value)
    {
        static_assert(sizeof(T) <= 8, "integers wider than 64 bits have no portable form");
        using Unsigned = std::make_unsigned_t<T>;
        const std::uint64_t bits = loadInteger(sizeof(T), std::is_signed_v<T>);
        value = static_cast<T>(static_cast<Unsigned>(bits));
    }

    // Framework items; their integer type follows the library version of the
    // archive's header.
    template <class T> void load_override(T& t) { archive_base::load_override(t); }
    void load_override(boost::archive::version_type& t);
    void load_override(boost::archive::object_id_type& t);
    void load_override(boost::archive::class_id_type& t);
    void load_override(boost::archive::class_id_reference_type& t);
    void load_override(boost::archive::class_id_optional_type&) { }
    void load_override(boost::archive::class_name_type& t);
    void load_override(boost::archive::tracking_type& t);
    void load_override(boost::serialization::collection_size_type& t);
    void load_override(boost::serialization::item_version_type& t);
    void load_override(boost::serialization::library_version_type& t);

    // Bytes the stream buffer still holds; the bound for counts and lengths.
    std::uint64_t remainingBytes();

private:
    void readHeader();
    std::uint64_t loadInteger(std::size_t width, bool isSigned);
    void get(unsigned char* bytes, std::size_t count);
    unsigned libraryVersion() const;

    unsigned int m_flags;
};

} // namespace core

BOOST_SERIALIZATION_REGISTER_ARCHIVE(::core::portable_iarchive)
