#pragma once

#include "device/link/LinkTypes.h"

#include <cstddef>
#include <cstdint>

namespace bluetooth {
class SerialTransport;
}

namespace device::link {

// Reads whole packets from the byte stream. A header whose payload has not
// arrived yet is kept until the payload is whole, so a slow channel never
// costs the stream its synchronisation; a bad header is dropped up to the
// next possible marker; an oversized packet is skipped byte-exactly.
class PacketReader {
public:
    // > 0: a whole packet of that many bytes is in packet(); 0: nothing whole
    // yet (or an empty packet was consumed); -1: read failure (the transport
    // failed, or a packet too long for the receive buffer is being skipped);
    // -2: a bad header was dropped.
    int read(bluetooth::SerialTransport& transport);

    const std::uint8_t* packet() const { return m_buffer; }
    const std::uint8_t* payload() const { return m_buffer + kHeaderSize; }
    int code() const { return m_code; }
    std::size_t payloadLength() const { return m_payloadLength; }
    // Forget any partial packet (a new link).
    void reset();

private:
    enum EPhase { EPhase_Header, EPhase_Payload, EPhase_Skip };
    void resynchronise();

    std::uint8_t m_buffer[kReceiveBufferSize];
    EPhase m_phase = EPhase_Header;
    std::size_t m_have = 0; // header bytes held
    int m_code = -1;
    std::size_t m_payloadLength = 0;
    std::size_t m_skipRemaining = 0;
};

} // namespace device::link
