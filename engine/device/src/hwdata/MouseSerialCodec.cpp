#include "device/hwdata/MouseSerialCodec.h"

#include "device/hwdata/Checksums.h"

#include <iostream>

namespace {

constexpr int kVendorOffset = 20;
constexpr int kOdmOffset = 22;
constexpr int kProductOffset = 24;
constexpr int kCheckWordOffset = 26;
constexpr int kIdBytes = 6;
constexpr int kWord28Offset = 28;
constexpr int kMarkerOffset = 32;
constexpr int kWord35Offset = 35;
constexpr unsigned char kMarker[] = {0x3F, 0x9E, 0x62};

QByteArray fittedToSize(QByteArray bytes)
{
    if (bytes.size() > MouseSerialCodec::kSize)
        bytes.truncate(MouseSerialCodec::kSize);
    else if (bytes.size() < MouseSerialCodec::kSize)
        bytes.append(QByteArray(MouseSerialCodec::kSize - bytes.size(), '0'));
    return bytes;
}

// Writes value most significant byte first into [position, position + width).
void writeBigEndian(QByteArray& bytes, int position, int width, std::uint32_t value)
{
    if (bytes.size() < position + width)
        return;
    for (int i = width - 1; i >= 0; --i) {
        bytes[position + i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

} // namespace

MouseSerialCodec::MouseSerialCodec(const QByteArray& bytes)
    : m_fullSerial(fittedToSize(bytes))
{
}

MouseSerialCodec MouseSerialCodec::fullSerialFromHex(const QString& hexText)
{
    return MouseSerialCodec(QByteArray::fromHex(hexText.toLocal8Bit()));
}

QByteArray MouseSerialCodec::getFullSerial() const
{
    std::cerr << "MouseSerialCodec()::getFullSerial()==" << m_fullSerial.toHex().constData()
              << ", length=" << m_fullSerial.size() << std::endl;
    return m_fullSerial;
}

QString MouseSerialCodec::fullSerialHex() const
{
    return QString::fromLatin1(m_fullSerial.toHex());
}

QString MouseSerialCodec::serialNumberHex() const
{
    return QString::fromLatin1(serialNumberBytes().toHex());
}

QByteArray MouseSerialCodec::serialNumberBytes() const
{
    return m_fullSerial.left(kSerialNumberSize);
}

int MouseSerialCodec::field(int position, int length, int fallback) const
{
    // Read as the hexadecimal text of the bytes that exist, converted as a
    // signed 32-bit number: an empty field, or a 4-byte one whose value does
    // not fit, gives the fallback.
    bool ok = false;
    const int value = m_fullSerial.mid(position, length).toHex().toInt(&ok, 16);
    return ok ? value : fallback;
}

int MouseSerialCodec::vendorId() const
{
    return field(kVendorOffset, 2, 0xFFFF);
}

int MouseSerialCodec::odmId() const
{
    return field(kOdmOffset, 2, 0xFFFF);
}

int MouseSerialCodec::productId() const
{
    return field(kProductOffset, 2, 0xFFFF);
}

std::uint16_t MouseSerialCodec::storedCheckWord() const
{
    return static_cast<std::uint16_t>(field(kCheckWordOffset, 2, 0xFFFF));
}

int MouseSerialCodec::wordAt28() const
{
    return field(kWord28Offset, 4, -1);
}

int MouseSerialCodec::marker() const
{
    return field(kMarkerOffset, 3, -1);
}

int MouseSerialCodec::wordAt35() const
{
    return field(kWord35Offset, 4, -1);
}

void MouseSerialCodec::setSerialBytes(QByteArray& fullSerial, const QByteArray& serialNumber)
{
    if (serialNumber.size() != kSerialNumberSize || fullSerial.size() < kSerialNumberSize)
        return;
    fullSerial.replace(0, kSerialNumberSize, serialNumber);
}

void MouseSerialCodec::setSerialFromHex(QByteArray& fullSerial, const QString& hexText)
{
    if (hexText.size() != 2 * kSerialNumberSize)
        return;
    // Text with characters that are not hexadecimal digits decodes short;
    // such a text changes nothing.
    setSerialBytes(fullSerial, QByteArray::fromHex(hexText.toLatin1()));
}

void MouseSerialCodec::setVendorId(QByteArray& fullSerial, std::uint16_t id)
{
    writeBigEndian(fullSerial, kVendorOffset, 2, id);
    updateCheckWord(fullSerial);
}

void MouseSerialCodec::setOdmId(QByteArray& fullSerial, std::uint16_t id)
{
    writeBigEndian(fullSerial, kOdmOffset, 2, id);
    updateCheckWord(fullSerial);
}

void MouseSerialCodec::setProductId(QByteArray& fullSerial, std::uint16_t id)
{
    writeBigEndian(fullSerial, kProductOffset, 2, id);
    updateCheckWord(fullSerial);
}

std::uint16_t MouseSerialCodec::checkWord(const QByteArray& fullSerial)
{
    const QByteArray ids = fullSerial.mid(kVendorOffset, kIdBytes);
    return Utilities::crc16Arc(ids.constData(), static_cast<std::size_t>(ids.size()));
}

void MouseSerialCodec::updateCheckWord(QByteArray& fullSerial)
{
    writeBigEndian(fullSerial, kCheckWordOffset, 2, checkWord(fullSerial));
}

void MouseSerialCodec::setWordAt28(QByteArray& fullSerial, std::uint32_t value)
{
    writeBigEndian(fullSerial, kWord28Offset, 4, value);
}

void MouseSerialCodec::setMarker(QByteArray& fullSerial)
{
    if (fullSerial.size() < kMarkerOffset + 3)
        return;
    fullSerial.replace(kMarkerOffset, 3, QByteArray(reinterpret_cast<const char*>(kMarker), 3));
}

void MouseSerialCodec::setWordAt35(QByteArray& fullSerial, std::uint32_t value)
{
    writeBigEndian(fullSerial, kWord35Offset, 4, value);
}

void MouseSerialCodec::replaceVerbose(
    QByteArray& fullSerial, int position, int length, const QByteArray& replacement)
{
    std::cerr << "before: " << fullSerial.toHex().constData() << std::endl;
    fullSerial.replace(position, length, replacement);
    std::cerr << "after: " << fullSerial.toHex().constData() << std::endl;
}
