#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The scanner's 64-byte full serial as kept in the serial area of device
// memory. Multi-byte fields are stored most significant byte first:
//   0-19 serial number, 20-21 vendor id, 22-23 ODM id, 24-25 product id,
//   26-27 check word (CRC-16/ARC of bytes 20-25), 28-31 a 32-bit value,
//   32-34 a fixed marker, 35-38 a 32-bit value, 39-63 not interpreted.
// An erased serial area reads as 64 bytes 0xFF.
class MouseSerialCodec {
public:
    static constexpr int kSize = 64;
    static constexpr int kSerialNumberSize = 20;

    // The given bytes, filled up with "0" (0x30) or cut to 64 bytes.
    explicit MouseSerialCodec(const QByteArray& bytes);

    // Hexadecimal digit pairs of the text (other characters are skipped),
    // filled up with "0" or cut to 64 bytes.
    static MouseSerialCodec fullSerialFromHex(const QString& hexText);

    // The 64 bytes; also reports them on the standard error stream.
    QByteArray getFullSerial() const;
    const QByteArray& bytes() const { return m_fullSerial; }

    QString fullSerialHex() const;
    QString serialNumberHex() const;
    QByteArray serialNumberBytes() const;

    // Field readers; each returns its fallback when the field cannot be read
    // (0xFFFF for the 16-bit fields, -1 for the others).
    int vendorId() const;
    int odmId() const;
    int productId() const;
    std::uint16_t storedCheckWord() const;
    int wordAt28() const;
    int marker() const;
    int wordAt35() const;

    // Field writers on a full serial held as a byte array. Each keeps the
    // array's length; a field the array is too short for is left alone. The
    // id writers keep the check word in step with bytes 20-25.
    static void setSerialBytes(QByteArray& fullSerial, const QByteArray& serialNumber);
    static void setSerialFromHex(QByteArray& fullSerial, const QString& hexText);
    static void setVendorId(QByteArray& fullSerial, std::uint16_t id);
    static void setOdmId(QByteArray& fullSerial, std::uint16_t id);
    static void setProductId(QByteArray& fullSerial, std::uint16_t id);
    static std::uint16_t checkWord(const QByteArray& fullSerial);
    static void updateCheckWord(QByteArray& fullSerial);
    static void setWordAt28(QByteArray& fullSerial, std::uint32_t value);
    static void setMarker(QByteArray& fullSerial);
    static void setWordAt35(QByteArray& fullSerial, std::uint32_t value);
    static void replaceVerbose(
        QByteArray& fullSerial, int position, int length, const QByteArray& replacement);

private:
    int field(int position, int length, int fallback) const;

    QByteArray m_fullSerial;
};
