#include "device/hwdata/Checksums.h"
#include "device/hwdata/MouseSerialCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

QByteArray erasedSerial()
{
    return QByteArray(MouseSerialCodec::kSize, '\xFF');
}

} // namespace

TEST(HwdataChecksums, Crc32HasTheStandardCheckValue)
{
    EXPECT_EQ(Utilities::crc32Checksum("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Utilities::crc32Checksum("", 0), 0u);
}

TEST(HwdataChecksums, Crc16ArcHasTheStandardCheckValue)
{
    EXPECT_EQ(Utilities::crc16Arc("123456789", 9), 0xBB3Du);
    EXPECT_EQ(Utilities::crc16Arc("", 0), 0u);
}

TEST(HwdataSerialCodec, ConstructionFillsWithZeroCharactersOrCuts)
{
    const auto fromHex40 = MouseSerialCodec::fullSerialFromHex(QString(40, QLatin1Char('a')));
    EXPECT_EQ(fromHex40.bytes().left(20), QByteArray(20, '\xAA'));
    EXPECT_EQ(fromHex40.bytes().mid(20), QByteArray(44, '0'));

    QString hex130;
    for (int i = 0; i < 65; ++i)
        hex130 += QString::asprintf("%02x", i);
    const auto fromHex130 = MouseSerialCodec::fullSerialFromHex(hex130);
    ASSERT_EQ(fromHex130.bytes().size(), 64);
    EXPECT_EQ(static_cast<unsigned char>(fromHex130.bytes().at(63)), 63);

    // Characters that are not hexadecimal digits are skipped.
    EXPECT_EQ(MouseSerialCodec::fullSerialFromHex("01:02 zz03").bytes().left(3), bytes({1, 2, 3}));
    EXPECT_EQ(MouseSerialCodec(QByteArray(70, 'x')).bytes(), QByteArray(64, 'x'));
}

TEST(HwdataSerialCodec, FieldReadersAndTheirFallbacks)
{
    QByteArray serial = erasedSerial();
    serial[20] = 0x01;
    serial[21] = 0x02;
    const MouseSerialCodec codec(serial);
    EXPECT_EQ(codec.vendorId(), 258);

    const MouseSerialCodec erased(erasedSerial());
    EXPECT_EQ(erased.vendorId(), 0xFFFF);
    EXPECT_EQ(erased.odmId(), 0xFFFF);
    EXPECT_EQ(erased.productId(), 0xFFFF);
    EXPECT_EQ(erased.storedCheckWord(), 0xFFFF);
    EXPECT_EQ(erased.marker(), 0xFFFFFF);
    EXPECT_EQ(erased.wordAt28(), -1);
    EXPECT_EQ(erased.wordAt35(), -1);
    EXPECT_EQ(erased.serialNumberHex(), QString(40, QLatin1Char('f')));
    EXPECT_EQ(erased.fullSerialHex(), QString(128, QLatin1Char('f')));

    QByteArray words = erasedSerial();
    words.replace(28, 4, bytes({0x80, 0, 0, 0}));
    words.replace(35, 4, bytes({0x7F, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(MouseSerialCodec(words).wordAt28(), -1);
    EXPECT_EQ(MouseSerialCodec(words).wordAt35(), 2147483647);
}

TEST(HwdataSerialCodec, IdWritersKeepTheCheckWordInStep)
{
    QByteArray serial = erasedSerial();
    MouseSerialCodec::setVendorId(serial, 0x1234);
    EXPECT_EQ(serial.mid(20, 2), bytes({0x12, 0x34}));
    // CRC-16/ARC of 12 34 FF FF FF FF, stored most significant byte first.
    EXPECT_EQ(MouseSerialCodec::checkWord(serial), 0x22B3);
    EXPECT_EQ(serial.mid(26, 2), bytes({0x22, 0xB3}));
    EXPECT_EQ(MouseSerialCodec(serial).storedCheckWord(), 0x22B3);

    QByteArray a = erasedSerial(), b = erasedSerial();
    MouseSerialCodec::setVendorId(a, 7);
    MouseSerialCodec::setOdmId(a, 8);
    MouseSerialCodec::setProductId(a, 9);
    MouseSerialCodec::setProductId(b, 9);
    MouseSerialCodec::setVendorId(b, 7);
    MouseSerialCodec::setOdmId(b, 8);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 64);
    // CRC-16/ARC of 00 07 00 08 00 09.
    EXPECT_EQ(MouseSerialCodec(a).storedCheckWord(), 0x04F4);
    EXPECT_EQ(MouseSerialCodec(a).vendorId(), 7);
    EXPECT_EQ(MouseSerialCodec(a).odmId(), 8);
    EXPECT_EQ(MouseSerialCodec(a).productId(), 9);
}

TEST(HwdataSerialCodec, OtherWritersLeaveTheCheckWord)
{
    QByteArray serial = erasedSerial();
    MouseSerialCodec::setVendorId(serial, 42);
    const std::uint16_t before = MouseSerialCodec(serial).storedCheckWord();

    MouseSerialCodec::setSerialBytes(serial, QByteArray(20, 'S'));
    MouseSerialCodec::setWordAt28(serial, 0x01020304);
    MouseSerialCodec::setMarker(serial);
    MouseSerialCodec::setWordAt35(serial, 0xA0B0C0D0);
    const MouseSerialCodec codec(serial);
    EXPECT_EQ(codec.storedCheckWord(), before);
    EXPECT_EQ(MouseSerialCodec::checkWord(serial), before);
    EXPECT_EQ(codec.serialNumberBytes(), QByteArray(20, 'S'));
    EXPECT_EQ(codec.wordAt28(), 0x01020304);
    EXPECT_EQ(codec.marker(), 0x3F9E62);
    EXPECT_EQ(serial.mid(35, 4), bytes({0xA0, 0xB0, 0xC0, 0xD0}));
    EXPECT_EQ(serial.size(), 64);
}

TEST(HwdataSerialCodec, SerialWritersRefuseWrongLengths)
{
    const QByteArray original = erasedSerial();
    for (int size : {19, 21}) {
        QByteArray serial = original;
        MouseSerialCodec::setSerialBytes(serial, QByteArray(size, 'x'));
        EXPECT_EQ(serial, original) << size;
    }
    for (int size : {39, 41}) {
        QByteArray serial = original;
        MouseSerialCodec::setSerialFromHex(serial, QString(size, QLatin1Char('1')));
        EXPECT_EQ(serial, original) << size;
    }
    QByteArray notHex = original;
    MouseSerialCodec::setSerialFromHex(notHex, QString(38, QLatin1Char('1')) + "zz");
    EXPECT_EQ(notHex, original);

    QByteArray fromHex = original;
    MouseSerialCodec::setSerialFromHex(fromHex, QString(40, QLatin1Char('0')));
    EXPECT_EQ(fromHex.left(20), QByteArray(20, '\0'));
    EXPECT_EQ(fromHex.size(), 64);

    // An array too short for a field is left as it is.
    QByteArray tooShort(10, 'a');
    MouseSerialCodec::setVendorId(tooShort, 1);
    MouseSerialCodec::setMarker(tooShort);
    EXPECT_EQ(tooShort, QByteArray(10, 'a'));
}
