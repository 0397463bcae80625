#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The device's side of the link's packet frame: the scanner builds its own
// packets and reads the host's, independently of the host's code.
namespace scannersim {

// "0010", the code as four decimal digits, the payload length as six
// lower-case hexadecimal digits, then the payload.
std::vector<std::uint8_t> makePacket(int code, const std::vector<std::uint8_t>& payload);
// A header that claims `length` bytes, for faults.
std::vector<std::uint8_t> makeHeader(int code, std::size_t length);
void appendEntry(std::vector<std::uint8_t>& payload, const std::string& name, const std::uint8_t* value,
    std::size_t length);
void appendEntry(std::vector<std::uint8_t>& payload, const std::string& name, const std::string& value);
// Lower-case hexadecimal without leading zeros.
std::string hexText(std::uint32_t value);
void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value);

struct HostPacket {
    int code = -1;
    std::vector<std::uint8_t> payload;
    std::vector<std::pair<std::string, std::string>> entries;
};

// Collects the host's bytes and hands out whole packets. Bytes that cannot
// start a packet are skipped up to the next marker.
class HostPacketReader {
public:
    void append(const std::uint8_t* bytes, std::size_t length);
    bool next(HostPacket& packet);
    std::size_t skippedBytes() const { return m_skipped; }

private:
    std::vector<std::uint8_t> m_input;
    std::size_t m_skipped = 0;
};

} // namespace scannersim
