#include "device/hwdata/PortableArchiveException.h"
#include "device/hwdata/PortableIArchive.h"
#include "device/hwdata/PortableOArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/serialization/array.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

std::string textOf(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// Archives one value without a header and returns its bytes.
template <class T> Bytes written(const T& value, unsigned flags = boost::archive::no_header)
{
    std::stringbuf buffer;
    {
        core::portable_oarchive oa(buffer, flags);
        oa << value;
    }
    return bytesOf(buffer.str());
}

template <class T> T readBack(const Bytes& bytes, unsigned flags = boost::archive::no_header | 0u)
{
    std::stringbuf buffer(textOf(bytes));
    core::portable_iarchive ia(buffer, flags);
    T value{};
    ia >> value;
    return value;
}

// Most of the tables read their items with the library-version-10 forms.
template <class T> T readBackV10(const Bytes& bytes)
{
    Bytes withHeader{0x2A, 0x01, 0x0A};
    withHeader.insert(withHeader.end(), bytes.begin(), bytes.end());
    return readBack<T>(withHeader, 0);
}

template <class T> std::string readError(const Bytes& bytes)
{
    try {
        readBackV10<T>(bytes);
    } catch (const boost::archive::archive_exception& e) {
        return e.what();
    }
    return "no error";
}

struct IntegerCase {
    long long value;
    bool isSigned;
    int width;
    Bytes bytes;
};

Bytes writtenInteger(const IntegerCase& c)
{
    if (c.isSigned) {
        switch (c.width) {
        case 1:
            return written(static_cast<std::int8_t>(c.value));
        case 2:
            return written(static_cast<std::int16_t>(c.value));
        case 4:
            return written(static_cast<std::int32_t>(c.value));
        default:
            return written(static_cast<std::int64_t>(c.value));
        }
    }
    switch (c.width) {
    case 1:
        return written(static_cast<std::uint8_t>(c.value));
    case 2:
        return written(static_cast<std::uint16_t>(c.value));
    case 4:
        return written(static_cast<std::uint32_t>(c.value));
    default:
        return written(static_cast<std::uint64_t>(c.value));
    }
}

long long readInteger(const IntegerCase& c, const Bytes& bytes)
{
    if (c.isSigned) {
        switch (c.width) {
        case 1:
            return readBackV10<std::int8_t>(bytes);
        case 2:
            return readBackV10<std::int16_t>(bytes);
        case 4:
            return readBackV10<std::int32_t>(bytes);
        default:
            return readBackV10<std::int64_t>(bytes);
        }
    }
    switch (c.width) {
    case 1:
        return readBackV10<std::uint8_t>(bytes);
    case 2:
        return readBackV10<std::uint16_t>(bytes);
    case 4:
        return readBackV10<std::uint32_t>(bytes);
    default:
        return static_cast<long long>(readBackV10<std::uint64_t>(bytes));
    }
}

} // namespace

TEST(HwdataPortableArchive, IntegersHaveTheirGoldenBytesAndReadBack)
{
    const std::vector<IntegerCase> cases = {
        {0, false, 1, {0x00}},
        {0, true, 4, {0x00}},
        {0, false, 8, {0x00}},
        {1, true, 4, {0x01, 0x01}},
        {1, false, 2, {0x01, 0x01}},
        {-1, true, 4, {0xFF, 0xFF}},
        {-1, true, 1, {0xFF, 0xFF}},
        {127, true, 1, {0x01, 0x7F}},
        {128, true, 2, {0x01, 0x80}},
        {255, false, 1, {0x01, 0xFF}},
        {256, true, 4, {0x02, 0x00, 0x01}},
        {300, false, 4, {0x02, 0x2C, 0x01}},
        {-129, true, 2, {0xFF, 0x7F}},
        {-256, true, 4, {0xFF, 0x00}},
        {-257, true, 4, {0xFE, 0xFF, 0xFE}},
        {-300, true, 4, {0xFE, 0xD4, 0xFE}},
        {65535, false, 2, {0x02, 0xFF, 0xFF}},
        {-32768, true, 2, {0xFE, 0x00, 0x80}},
        {2147483647, true, 4, {0x04, 0xFF, 0xFF, 0xFF, 0x7F}},
        {-2147483647LL - 1, true, 4, {0xFC, 0x00, 0x00, 0x00, 0x80}},
        {4294967295LL, false, 4, {0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
        {std::numeric_limits<long long>::min(), true, 8, {0xF8, 0, 0, 0, 0, 0, 0, 0, 0x80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.value) + (c.isSigned ? " signed " : " unsigned ") + std::to_string(c.width));
        EXPECT_EQ(writtenInteger(c), c.bytes);
        EXPECT_EQ(readInteger(c, c.bytes), c.value);
    }
}

TEST(HwdataPortableArchive, ReadingAcceptsLongerFormsAndFillsByTheSizeSign)
{
    EXPECT_EQ(readBackV10<std::int32_t>({0x02, 0x01, 0x00}), 1);
    EXPECT_EQ(readBackV10<std::int8_t>({0x01, 0xFF}), -1);
    EXPECT_EQ(readBackV10<std::uint64_t>({0x08, 1, 2, 3, 4, 5, 6, 7, 8}), 0x0807060504030201ull);
}

TEST(HwdataPortableArchive, MalformedIntegersAreRefusedWithTheirMessages)
{
    EXPECT_EQ(readError<std::int32_t>({0x05, 1, 2, 3, 4, 5}), "requested integer size exceeds type size: 5");
    EXPECT_EQ(readError<std::int32_t>({0xFB, 1, 2, 3, 4, 5}), "requested integer size exceeds type size: -5");
    EXPECT_EQ(readError<std::uint32_t>({0xFF, 0xFF}), "cannot read a negative number into an unsigned type");
    EXPECT_EQ(readError<std::int16_t>({0xFD, 1, 2, 3}), "requested integer size exceeds type size: -3");
    EXPECT_EQ(readError<std::int32_t>({0x03, 0x01}), "input stream error");
    EXPECT_EQ(readError<std::int32_t>({}), "input stream error");
}

TEST(HwdataPortableArchive, BoolForms)
{
    EXPECT_EQ(written(false), (Bytes{0x00}));
    EXPECT_EQ(written(true), (Bytes{0x01, 0x01}));
    EXPECT_TRUE(readBackV10<bool>({0x01, 0x01}));
    EXPECT_TRUE(readBackV10<bool>({0x01, 0x7F}));
    EXPECT_FALSE(readBackV10<bool>({0x01, 0x00}));
    EXPECT_FALSE(readBackV10<bool>({0x00}));
    EXPECT_EQ(readError<bool>({0x02, 0x00, 0x00}), "requested integer size exceeds type size: 2");
}

TEST(HwdataPortableArchive, FloatingPointHasItsGoldenBytes)
{
    EXPECT_EQ(written(1.0f), (Bytes{0x04, 0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(written(0.5f), (Bytes{0x04, 0x00, 0x00, 0x00, 0x3F}));
    EXPECT_EQ(written(0.0f), (Bytes{0x00}));
    EXPECT_EQ(written(-0.0f), (Bytes{0x04, 0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(written(std::nanf("")), (Bytes{0x04, 0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(written(-std::nanf("5")), (Bytes{0x04, 0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(written(1.0), (Bytes{0x08, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(written(0.1), (Bytes{0x08, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}));
    EXPECT_EQ(written(-2.0), (Bytes{0x08, 0, 0, 0, 0, 0, 0, 0, 0xC0}));
    EXPECT_EQ(written(0.0), (Bytes{0x00}));
    EXPECT_EQ(written(-std::numeric_limits<double>::infinity()), (Bytes{0x08, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF}));
    EXPECT_EQ(written(std::nan("")), (Bytes{0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(HwdataPortableArchive, FloatingPointReadsBackItsBitPattern)
{
    EXPECT_EQ(readBackV10<double>({0x08, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}), 0.1);
    EXPECT_EQ(readBackV10<float>({0x04, 0x00, 0x00, 0x00, 0x3F}), 0.5f);
    const float negativeZero = readBackV10<float>({0x04, 0x00, 0x00, 0x00, 0x80});
    EXPECT_TRUE(negativeZero == 0.0f && std::signbit(negativeZero));
    EXPECT_TRUE(std::isnan(readBackV10<double>(written(-std::nan("7")))));
    const double minusInf = readBackV10<double>(written(-std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(std::isinf(minusInf) && minusInf < 0);
    // A subnormal and a NaN payload come back exactly as stored.
    EXPECT_EQ(readBackV10<float>({0x01, 0x01}), std::numeric_limits<float>::denorm_min());
    const double payload = readBackV10<double>({0x08, 0x01, 0, 0, 0, 0, 0, 0xF8, 0xFF});
    std::uint64_t bits;
    std::memcpy(&bits, &payload, sizeof bits);
    EXPECT_EQ(bits, 0xFFF8000000000001ull);
}

TEST(HwdataPortableArchive, IllegalFloatingPointValuesAreRefusedOnRequest)
{
    const unsigned flags = boost::archive::no_header | core::no_infnan;
    std::stringbuf out;
    core::portable_oarchive oa(out, flags);
    try {
        oa << std::numeric_limits<double>::infinity();
        FAIL() << "infinity written";
    } catch (const core::portable_archive_exception& e) {
        EXPECT_STREQ(e.what(), "serialization of illegal floating point value: inf");
        EXPECT_EQ(e.code, boost::archive::archive_exception::other_exception);
    }
    EXPECT_THROW(oa << -std::numeric_limits<float>::infinity(), core::portable_archive_exception);
    try {
        readBack<double>({0x08, 0, 0, 0, 0, 0, 0, 0xF8, 0xFF}, flags);
        FAIL() << "NaN read";
    } catch (const core::portable_archive_exception& e) {
        EXPECT_STREQ(e.what(), "serialization of illegal floating point value: -nan");
    }
    EXPECT_EQ(readBack<double>({0x08, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, flags), 1.0);
}

TEST(HwdataPortableArchive, StringsAreLengthAndBytes)
{
    EXPECT_EQ(written(std::string("abc")), (Bytes{0x01, 0x03, 0x61, 0x62, 0x63}));
    EXPECT_EQ(written(std::string()), (Bytes{0x00}));
    EXPECT_EQ(readBackV10<std::string>({0x01, 0x03, 0x61, 0x62, 0x63}), "abc");
    // A length beyond the data is refused before anything is allocated.
    EXPECT_EQ(readError<std::string>({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x61}),
        "count or length exceeds the bytes left in the archive");
}

TEST(HwdataPortableArchive, HeaderIsSignatureAndLibraryVersion10)
{
    std::stringbuf buffer;
    {
        core::portable_oarchive oa(buffer);
    }
    EXPECT_EQ(bytesOf(buffer.str()), (Bytes{0x2A, 0x01, 0x0A}));
}

TEST(HwdataPortableArchive, HeaderVersionsUpTo10AreAcceptedAndNewerRefused)
{
    for (unsigned char version = 0; version <= 10; ++version) {
        const Bytes header = version == 0 ? Bytes{0x2A, 0x00} : Bytes{0x2A, 0x01, version};
        std::stringbuf buffer(textOf(header));
        EXPECT_NO_THROW(core::portable_iarchive ia(buffer)) << int(version);
    }
    std::stringbuf newer(textOf({0x2A, 0x01, 0x0B}));
    try {
        core::portable_iarchive ia(newer);
        FAIL();
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_EQ(e.code, boost::archive::archive_exception::unsupported_version);
        EXPECT_STREQ(e.what(), "unsupported version");
    }
}

TEST(HwdataPortableArchive, WrongSignatureConsumesOnlyItsByte)
{
    std::stringbuf buffer(textOf({0x16, 0x01, 0x0A}));
    try {
        core::portable_iarchive ia(buffer);
        FAIL();
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_EQ(e.code, boost::archive::archive_exception::invalid_signature);
        EXPECT_STREQ(e.what(), "invalid signature");
    }
    EXPECT_EQ(buffer.in_avail(), 2);

    std::stringbuf empty;
    try {
        core::portable_iarchive ia(empty);
        FAIL();
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_EQ(e.code, boost::archive::archive_exception::input_stream_error);
    }
}

namespace {

struct Versioned {
    std::int32_t a = 0;
    std::int32_t b = 0;
    template <class Archive> void serialize(Archive& ar, unsigned) { ar& a& b; }
};

struct WithArrays {
    double coefficients[8] = {};
    std::vector<std::int16_t> list;
    template <class Archive> void serialize(Archive& ar, unsigned) { ar& coefficients& list; }
};

} // namespace

BOOST_CLASS_VERSION(Versioned, 16)

TEST(HwdataPortableArchive, ObjectWithClassPreamble)
{
    std::stringbuf buffer;
    {
        core::portable_oarchive oa(buffer);
        const Versioned object{300, -1};
        oa << object;
        oa << object; // later objects of the class carry no preamble
    }
    EXPECT_EQ(bytesOf(buffer.str()),
        (Bytes{
            0x2A, 0x01, 0x0A, 0x00, 0x01, 0x10, 0x02, 0x2C, 0x01, 0xFF, 0xFF, 0x02, 0x2C, 0x01, 0xFF, 0xFF}));

    core::portable_iarchive ia(buffer);
    Versioned first, second;
    ia >> first >> second;
    EXPECT_EQ(first.a, 300);
    EXPECT_EQ(second.b, -1);
}

TEST(HwdataPortableArchive, FixedArraysAndVectors)
{
    WithArrays object;
    object.coefficients[0] = 1.0;
    object.list = {7, -2};
    std::stringbuf buffer;
    {
        core::portable_oarchive oa(buffer, boost::archive::no_header);
        oa << object;
    }
    const Bytes expected{0x00, 0x00, // preamble: untracked, version 0
        0x01, 0x08, // array count 8
        0x08, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, // 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // seven zeros
        0x01, 0x02, 0x00, 0x01, 0x07, 0xFF, 0xFE}; // vector: count, item version, items
    EXPECT_EQ(bytesOf(buffer.str()), expected);

    Bytes tooMany = expected;
    tooMany[3] = 0x09;
    std::stringbuf tooManyBuffer(textOf(tooMany) + std::string(16, '\0'));
    core::portable_iarchive ia(tooManyBuffer, boost::archive::no_header);
    WithArrays target;
    try {
        ia >> target;
        FAIL();
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_EQ(e.code, boost::archive::archive_exception::array_size_too_short);
    }
}

TEST(HwdataPortableArchive, CollectionCountBeyondTheDataIsRefused)
{
    // A vector claiming 2^40 elements in a handful of bytes.
    Bytes bytes{0x2A, 0x01, 0x0A, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01};
    boost::iostreams::stream<boost::iostreams::array_source> in(
        reinterpret_cast<const char*>(bytes.data()), bytes.size());
    core::portable_iarchive ia(in);
    std::vector<std::int32_t> list;
    EXPECT_THROW(ia >> list, core::portable_archive_exception);
}

TEST(HwdataPortableArchive, OutputBeyondAFixedBufferIsAnOutputStreamError)
{
    struct FixedBuffer : std::streambuf {
        explicit FixedBuffer(char* storage, std::size_t size) { setp(storage, storage + size); }
    };
    char storage[4];
    FixedBuffer out(storage, sizeof storage);
    core::portable_oarchive oa(out);
    try {
        oa << std::int32_t(300);
        FAIL();
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_EQ(e.code, boost::archive::archive_exception::output_stream_error);
    }
}

TEST(HwdataPortableArchive, WithoutHeaderOldItemFormsApply)
{
    // Single values keep the one byte layout across versions.
    EXPECT_EQ(readBack<std::int32_t>({0x02, 0x2C, 0x01}), 300);
    // A collection does not: the version-3 reader expects no item version.
    std::vector<std::int16_t> list{7};
    const Bytes bytes = written(list);
    std::stringbuf buffer(textOf(bytes));
    core::portable_iarchive ia(buffer, boost::archive::no_header);
    std::vector<std::int16_t> back;
    ia >> back;
    EXPECT_NE(back, list);
}

TEST(HwdataPortableArchive, ClassNamesOf128CharactersOrMoreAreRefused)
{
    char storage[BOOST_SERIALIZATION_MAX_KEY_SIZE + 1] = {};
    for (std::size_t length : {std::size_t(127), std::size_t(128)}) {
        const Bytes bytes = written(std::string(length, 'n'));
        std::stringbuf buffer(textOf(bytes));
        core::portable_iarchive ia(buffer, boost::archive::no_header);
        boost::archive::class_name_type name(storage);
        if (length == 127) {
            ia >> name;
            EXPECT_EQ(std::strlen(storage), 127u);
            continue;
        }
        try {
            ia >> name;
            FAIL();
        } catch (const boost::archive::archive_exception& e) {
            EXPECT_EQ(e.code, boost::archive::archive_exception::invalid_class_name);
        }
    }
}
