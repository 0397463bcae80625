#include "device/link/PacketCodec.h"

#include <cstdio>
#include <cstring>

namespace device::link {

namespace {
const std::uint8_t kMarker[4] = {'0', '0', '1', '0'};

int hexDigit(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int decimalCode(const std::uint8_t* digits)
{
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return -1;
        code = code * 10 + (digits[i] - '0');
    }
    return code;
}
} // namespace

bool Entry::nameIs(const char* keyword) const
{
    const std::size_t length = std::strlen(keyword);
    return nameLength == length && std::memcmp(name, keyword, length) == 0;
}

bool Entry::valueIs(const char* text) const
{
    const std::size_t length = std::strlen(text);
    return valueLength == length && std::memcmp(value, text, length) == 0;
}

bool parseHex(const std::uint8_t* text, std::size_t length, std::size_t maxDigits, std::uint32_t& value)
{
    if (length == 0 || length > maxDigits)
        return false;
    std::uint32_t result = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return false;
        result = (result << 4) | static_cast<std::uint32_t>(digit);
    }
    value = result;
    return true;
}

EHeaderStatus parseHeader(const std::uint8_t* header, int& code, std::size_t& payloadLength)
{
    if (std::memcmp(header, kMarker, sizeof kMarker) != 0)
        return EHeaderStatus_BadMarker;
    std::uint32_t length = 0;
    if (!parseHex(header + 8, 6, 6, length))
        return EHeaderStatus_BadLength;
    code = decimalCode(header + 4);
    payloadLength = length;
    return EHeaderStatus_Ok;
}

bool carriesEntries(int code)
{
    return code != EPacketCode_Command && code != EPacketCode_CommandReply && code != EPacketCode_RawPush;
}

void parsePayload(int code, const std::uint8_t* payload, std::size_t length, ParsedPacket& out)
{
    out.code = code;
    out.payload = payload;
    out.payloadLength = length;
    out.entryCount = 0;
    out.entriesAtLimit = 0;
    out.truncated = false;
    if (!carriesEntries(code))
        return;
    std::size_t position = 0;
    std::size_t parsed = 0;
    while (position < length) {
        std::uint32_t nameLength = 0;
        std::uint32_t valueLength = 0;
        // Every entry must lie wholly inside the payload: a head or body that
        // reaches past it ends the parse, and nothing of it is kept.
        if (length - position < 8 || !parseHex(payload + position, 2, 2, nameLength)
            || !parseHex(payload + position + 2, 6, 6, valueLength)
            || length - position - 8 < static_cast<std::size_t>(nameLength) + valueLength) {
            out.truncated = true;
            return;
        }
        ++parsed;
        if (parsed >= kMaxEntries)
            ++out.entriesAtLimit;
        if (parsed <= kMaxEntries) {
            Entry& entry = out.entries[out.entryCount++];
            entry.name = payload + position + 8;
            entry.nameLength = nameLength;
            entry.value = entry.name + nameLength;
            entry.valueLength = valueLength;
        }
        position += 8 + nameLength + valueLength;
    }
}

void readBigEndianWords(
    const std::uint8_t* bytes, std::size_t length, std::uint32_t* words, std::size_t count)
{
    for (std::size_t w = 0; w < count; ++w) {
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            const std::size_t index = w * 4 + b;
            value = (value << 8) | (index < length ? bytes[index] : 0u);
        }
        words[w] = value;
    }
}

_mouse_data makeMouseData(const t_frame_info& info)
{
    _mouse_data data;
    for (int w = 0; w < 3; ++w) {
        const std::uint32_t word = info.words[6 - w];
        for (int b = 0; b < 4; ++b)
            data.bytes[w * 4 + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
    return data;
}

void PacketWriter::begin(int code)
{
    std::memset(m_buffer, 0, sizeof m_buffer);
    char head[16];
    std::snprintf(head, sizeof head, "0010%04u", static_cast<unsigned>(code) % 10000u);
    std::memcpy(m_buffer, head, 8);
    m_position = kHeaderSize;
}

bool PacketWriter::addEntry(const char* name, const std::uint8_t* value, std::size_t valueLength)
{
    const std::size_t nameLength = std::strlen(name);
    if (nameLength > 0xFF || valueLength > 0xFFFFFF
        || sizeof m_buffer - m_position < 8 + nameLength + valueLength)
        return false;
    char head[9];
    std::snprintf(
        head, sizeof head, "%02x%06x", static_cast<unsigned>(nameLength), static_cast<unsigned>(valueLength));
    std::memcpy(m_buffer + m_position, head, 8);
    std::memcpy(m_buffer + m_position + 8, name, nameLength);
    if (valueLength > 0)
        std::memcpy(m_buffer + m_position + 8 + nameLength, value, valueLength);
    m_position += 8 + nameLength + valueLength;
    return true;
}

bool PacketWriter::addEntry(const char* name, const char* value)
{
    return addEntry(name, reinterpret_cast<const std::uint8_t*>(value), std::strlen(value));
}

bool PacketWriter::addNumber(const char* name, std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%x", value);
    return addEntry(name, text);
}

bool PacketWriter::addRaw(const std::uint8_t* bytes, std::size_t length)
{
    if (sizeof m_buffer - m_position < length)
        return false;
    std::memcpy(m_buffer + m_position, bytes, length);
    m_position += length;
    return true;
}

const std::uint8_t* PacketWriter::finish(std::size_t& size)
{
    char digits[7];
    std::snprintf(digits, sizeof digits, "%06x", static_cast<unsigned>(m_position - kHeaderSize));
    std::memcpy(m_buffer + 8, digits, 6);
    size = m_position;
    return m_buffer;
}

} // namespace device::link
