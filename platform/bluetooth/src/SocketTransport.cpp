/*
 * Gives callers a channel they can open, use and close from different threads. It holds at most
 * one SocketStream in a shared pointer guarded by m_lock; opening obtains a descriptor from
 * connectChannel and wraps it. The data calls take their own copy of the pointer and work on it
 * without the lock, so a concurrent close cannot destroy the stream under them.
 */
#include "bluetooth/SocketTransport.h"

#include "SocketStream.h"
#include "bluetooth/DeviceAddress.h"
#include "bluetooth/TransportLog.h"

namespace bluetooth {

SocketTransport::SocketTransport() = default;

SocketTransport::~SocketTransport()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_stream.reset();
}

// Returns 0 when opened, 1 when already open and -1 on failure. The lock is held during the whole
// connection attempt, so other calls on this object wait until it succeeds or fails.
int SocketTransport::open(const std::string& addressText, int port, std::chrono::milliseconds timeout)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_stream) {
        // SocketStreamTest compares several of these log texts exactly, including the newline.
        transportLog(ETransportLogLevel_Info, "udp_socket_open: already open\n");
        return 1;
    }
    const auto address = parseDeviceAddress(addressText);
    if (!address) {
        transportLog(
            ETransportLogLevel_Error, "udp_socket_open: not a device address: %s\n", addressText.c_str());
        transportLog(ETransportLogLevel_Info, "udp_socket_open: FAILURE!\n");
        return -1;
    }
    const DeviceAddress& a = *address;
    transportLog(
        ETransportLogLevel_Info, "Connect to mac %x:%x:%x:%x:%x:%x\n", a[0], a[1], a[2], a[3], a[4], a[5]);
    const int fd = connectChannel(addressText, port, timeout);
    if (fd < 0) {
        // The negative result is turned back into the error number and printed in hex: a timeout,
        // 110 on Linux, shows as 6e.
        transportLog(ETransportLogLevel_Info, "Failed to open channel (%x)\n", -fd);
        transportLog(ETransportLogLevel_Info, "udp_socket_open: FAILURE!\n");
        return -1;
    }
    m_stream = std::make_shared<SocketStream>(fd, writeChunk());
    transportLog(ETransportLogLevel_Info, "udp_socket_open: SUCCESS!\n");
    return 0;
}

int SocketTransport::close()
{
    std::shared_ptr<SocketStream> stream;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_stream) {
            transportLog(ETransportLogLevel_Info, "udp_socket_close: handler not open\n");
            return 0;
        }
        // The pointer is moved out so that the stream's destructor, which joins two threads, runs
        // without m_lock. Closing again finds no stream and also returns 0.
        stream = std::move(m_stream);
    }
    // The threads end and the socket closes when the last user lets go.
    stream.reset();
    return 0;
}

std::shared_ptr<SocketStream> SocketTransport::stream() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stream;
}

bool SocketTransport::isOpen() const
{
    return stream() != nullptr;
}

int SocketTransport::send(const std::uint8_t* bytes, std::size_t length)
{
    const auto s = stream();
    if (!s) {
        transportLog(ETransportLogLevel_Info, "udp_socket_send: handler not open\n");
        return -1;
    }
    return s->send(bytes, length);
}

// Returns -1 when not open and 0 when too few bytes are buffered, so 0 does not mean that the peer
// has closed; peerClosed tells that.
int SocketTransport::recv(std::uint8_t* buffer, std::size_t length)
{
    const auto s = stream();
    if (!s) {
        transportLog(ETransportLogLevel_Info, "udp_socket_recv: handler not open\n");
        return -1;
    }
    // Answered here, so an empty request leaves the stream's wait threshold as it was.
    if (length == 0) {
        transportLog(ETransportLogLevel_Info, "udp_socket_recv: len is 0!!\n");
        return 0;
    }
    return s->recv(buffer, length);
}

bool SocketTransport::waitForData(std::chrono::milliseconds timeout)
{
    // Without a stream this returns false at once instead of waiting out the timeout.
    const auto s = stream();
    return s != nullptr && s->waitForData(timeout);
}

std::size_t SocketTransport::buffered() const
{
    const auto s = stream();
    return s ? s->buffered() : 0;
}

bool SocketTransport::peerClosed() const
{
    const auto s = stream();
    return s && s->peerClosed();
}

} // namespace bluetooth
