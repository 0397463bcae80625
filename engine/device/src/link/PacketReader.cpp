#include "device/link/PacketReader.h"

#include "LinkLog.h"
#include "bluetooth/SerialTransport.h"
#include "device/link/PacketCodec.h"

#include <algorithm>
#include <cstring>

namespace device::link {

void PacketReader::reset()
{
    m_phase = EPhase_Header;
    m_have = 0;
    m_code = -1;
    m_payloadLength = 0;
    m_skipRemaining = 0;
}

void PacketReader::resynchronise()
{
    // Keep the tail that could be the start of the next marker.
    static const std::uint8_t marker[4] = {'0', '0', '1', '0'};
    for (std::size_t p = 1; p < kHeaderSize; ++p) {
        const std::size_t n = std::min<std::size_t>(4, kHeaderSize - p);
        if (std::memcmp(m_buffer + p, marker, n) == 0) {
            std::memmove(m_buffer, m_buffer + p, kHeaderSize - p);
            m_have = kHeaderSize - p;
            return;
        }
    }
    m_have = 0;
}

int PacketReader::read(bluetooth::SerialTransport& transport)
{
    while (true) {
        if (m_phase == EPhase_Skip) {
            std::uint8_t scratch[1024];
            const std::size_t n = std::min({m_skipRemaining, transport.buffered(), sizeof scratch});
            if (n == 0)
                return 0;
            if (transport.recv(scratch, n) != static_cast<int>(n))
                return -1;
            m_skipRemaining -= n;
            if (m_skipRemaining == 0)
                m_phase = EPhase_Header;
            continue;
        }
        if (m_phase == EPhase_Header) {
            const std::size_t wanted = kHeaderSize - m_have;
            const int got = transport.recv(m_buffer + m_have, wanted);
            if (got == 0)
                return 0;
            if (got != static_cast<int>(wanted)) {
                linkLog(kTagProtocol, "!!!!!! OOPS, read header fail. !!!!!!!");
                return -1;
            }
            m_have = kHeaderSize;
            if (m_buffer[0] == 0) {
                linkLog(kTagProtocol, "Ingnoring zeros ");
                std::memmove(m_buffer, m_buffer + kZeroPrefixSize, kHeaderSize - kZeroPrefixSize);
                m_have = kHeaderSize - kZeroPrefixSize;
                continue;
            }
            int code = -1;
            std::size_t length = 0;
            if (parseHeader(m_buffer, code, length) != EHeaderStatus_Ok) {
                linkLog(kTagProtocol, "buf_to_ack error");
                resynchronise();
                return -2;
            }
            m_have = 0;
            if (length > kMaxReceivePayload) {
                linkLog(kTagProtocol, "packet error, len > buflen:%d:%d", static_cast<int>(length),
                    static_cast<int>(kMaxReceivePayload));
                m_skipRemaining = length;
                m_phase = EPhase_Skip;
                return -1;
            }
            if (length == 0)
                return 0;
            m_code = code;
            m_payloadLength = length;
            m_phase = EPhase_Payload;
        }
        // EPhase_Payload: the header stays until the whole payload is here.
        const int got = transport.recv(m_buffer + kHeaderSize, m_payloadLength);
        if (got == 0)
            return 0;
        if (got != static_cast<int>(m_payloadLength)) {
            linkLog(kTagProtocol, "!!!!!! OOPS, read data fail. %d vs %d !!!!!!!", got,
                static_cast<int>(m_payloadLength));
            return -1;
        }
        m_phase = EPhase_Header;
        return static_cast<int>(kHeaderSize + m_payloadLength);
    }
}

} // namespace device::link
