/*
 * Builds the simulator's outgoing packets and cuts the host's byte stream back into packets. Both
 * directions share one framing: a 14-character text header with a code and a payload length, then
 * the payload, which may hold named entries with small headers of their own. The reader buffers
 * whatever append gives it, so a caller appends bytes as they arrive and then calls next until it
 * returns false.
 */
#include "scannersim/DevicePackets.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace scannersim {

std::vector<std::uint8_t> makeHeader(int code, std::size_t length)
{
    char head[32];
    // The modulo and the mask hold the fields to four decimal and six hexadecimal digits, so the
    // header is 14 characters long: code 15 with 300 bytes gives 0010, 0015, 00012c.
    std::snprintf(head, sizeof head, "0010%04u%06x", static_cast<unsigned>(code) % 10000u,
        static_cast<unsigned>(length & 0xFFFFFF));
    return std::vector<std::uint8_t>(head, head + 14);
}

std::vector<std::uint8_t> makePacket(int code, const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> packet = makeHeader(code, payload.size());
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

void appendEntry(std::vector<std::uint8_t>& payload, const std::string& name, const std::uint8_t* value,
    std::size_t length)
{
    char head[16];
    // Two hexadecimal digits for the name's length and six for the value's: a name of 2 bytes with
    // a value of 5 starts with 02000005.
    std::snprintf(head, sizeof head, "%02x%06x", static_cast<unsigned>(name.size() & 0xFF),
        static_cast<unsigned>(length & 0xFFFFFF));
    payload.insert(payload.end(), head, head + 8);
    payload.insert(payload.end(), name.begin(), name.end());
    payload.insert(payload.end(), value, value + length);
}

void appendEntry(std::vector<std::uint8_t>& payload, const std::string& name, const std::string& value)
{
    appendEntry(payload, name, reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
}

std::string hexText(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void HostPacketReader::append(const std::uint8_t* bytes, std::size_t length)
{
    m_input.insert(m_input.end(), bytes, bytes + length);
}

namespace {
// Exactly digits hexadecimal digits, no sign or prefix.
bool hexField(const std::uint8_t* text, std::size_t digits, std::size_t& value)
{
    const char* first = reinterpret_cast<const char*>(text);
    const auto [end, error] = std::from_chars(first, first + digits, value, 16);
    return error == std::errc() && end == first + digits;
}
} // namespace

bool HostPacketReader::next(HostPacket& packet)
{
    while (m_input.size() >= 14) {
        std::size_t length = 0;
        bool digits = true;
        for (int i = 4; i < 8; ++i)
            digits = digits && m_input[static_cast<std::size_t>(i)] >= '0'
                && m_input[static_cast<std::size_t>(i)] <= '9';
        // Without a valid header at the front, one byte is dropped and the search starts again at
        // the next, so the reader finds its way back after stray bytes.
        if (std::memcmp(m_input.data(), "0010", 4) != 0 || !digits
            || !hexField(m_input.data() + 8, 6, length)) {
            m_input.erase(m_input.begin());
            ++m_skipped;
            continue;
        }
        // An incomplete packet stays in m_input untouched; its header is parsed again on the next
        // call.
        if (m_input.size() < 14 + length)
            return false;
        packet.code = (m_input[4] - '0') * 1000 + (m_input[5] - '0') * 100 + (m_input[6] - '0') * 10
            + (m_input[7] - '0');
        packet.payload.assign(
            m_input.begin() + 14, m_input.begin() + 14 + static_cast<std::ptrdiff_t>(length));
        m_input.erase(m_input.begin(), m_input.begin() + 14 + static_cast<std::ptrdiff_t>(length));
        packet.entries.clear();
        // These three codes carry a payload that is not split into entries; the caller gets it
        // only as raw bytes.
        if (packet.code == 15 || packet.code == 16 || packet.code == 17)
            return true;
        std::size_t position = 0;
        const std::vector<std::uint8_t>& p = packet.payload;
        // position never passes p.size(), so the unsigned subtraction cannot wrap. A malformed or
        // cut-off entry ends the loop, but the packet is still returned with the entries read
        // before it.
        while (p.size() - position >= 8) {
            std::size_t nameLength = 0;
            std::size_t valueLength = 0;
            if (!hexField(p.data() + position, 2, nameLength)
                || !hexField(p.data() + position + 2, 6, valueLength)
                || p.size() - position - 8 < nameLength + valueLength)
                break;
            const char* name = reinterpret_cast<const char*>(p.data() + position + 8);
            packet.entries.emplace_back(
                std::string(name, nameLength), std::string(name + nameLength, valueLength));
            position += 8 + nameLength + valueLength;
        }
        return true;
    }
    return false;
}

} // namespace scannersim
