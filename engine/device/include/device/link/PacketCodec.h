#pragma once

#include "device/link/LinkTypes.h"

#include <cstddef>
#include <cstdint>

// Building and parsing single link packets. Pure functions over caller
// buffers: no allocation, no logging of their own beyond the named results.
namespace device::link {

// One name/value entry; both point into the packet's payload.
struct Entry {
    const std::uint8_t* name;
    std::size_t nameLength;
    const std::uint8_t* value;
    std::size_t valueLength;

    bool nameIs(const char* keyword) const;
    bool valueIs(const char* text) const;
};

struct ParsedPacket {
    int code = -1; // -1 when the code digits are not decimal
    const std::uint8_t* payload = nullptr;
    std::size_t payloadLength = 0;
    Entry entries[kMaxEntries] = {};
    std::size_t entryCount = 0;
    // Entries parsed from the 16th on: the table is full from there, and
    // every one of them is reported; those after the 16th are skipped.
    std::size_t entriesAtLimit = 0;
    // An entry whose lengths reach past the payload ended the parse.
    bool truncated = false;
};

enum EHeaderStatus { EHeaderStatus_Ok = 0, EHeaderStatus_BadMarker = -1, EHeaderStatus_BadLength = -2 };

// Checks the marker and reads code and payload length of a 14-byte header.
EHeaderStatus parseHeader(const std::uint8_t* header, int& code, std::size_t& payloadLength);

// Parses `length` bytes of payload of a packet with `code` into entries
// (codes other than "0015", "0016" and "0017" carry entries).
void parsePayload(int code, const std::uint8_t* payload, std::size_t length, ParsedPacket& out);
bool carriesEntries(int code);

// Hexadecimal text of at most `maxDigits` digits, either case. False on an
// empty, too long or non-hexadecimal text (the target is left unchanged).
bool parseHex(const std::uint8_t* text, std::size_t length, std::size_t maxDigits, std::uint32_t& value);

// Big-endian words of a value into host order; words missing from a short
// value are 0.
void readBigEndianWords(
    const std::uint8_t* bytes, std::size_t length, std::uint32_t* words, std::size_t count);

// Builds one packet in a fixed buffer of kSendBufferSize bytes.
class PacketWriter {
public:
    void begin(int code);
    // "%02x%06x%s%s": false (nothing added) when it does not fit.
    bool addEntry(const char* name, const std::uint8_t* value, std::size_t valueLength);
    bool addEntry(const char* name, const char* value);
    // Numbers are sent as lower-case hexadecimal text without leading zeros.
    bool addNumber(const char* name, std::uint32_t value);
    bool addRaw(const std::uint8_t* bytes, std::size_t length);
    // Writes the payload length; returns the whole packet.
    const std::uint8_t* finish(std::size_t& size);
    std::size_t payloadLength() const { return m_position - kHeaderSize; }

private:
    std::uint8_t m_buffer[kSendBufferSize];
    std::size_t m_position = kHeaderSize;
};

} // namespace device::link
