#pragma once

#include "bluetooth/SerialTransport.h"

#include <memory>
#include <mutex>

namespace bluetooth {

class SocketStream;

// What the RFCOMM and local-socket transports share: once a subclass has
// connected a stream socket, a reader thread fills the receive buffer and a
// writer thread drains the send buffer in chunks of the channel's transfer
// unit.
class SocketTransport : public SerialTransport {
public:
    ~SocketTransport() override;

    int open(const std::string& address, int port, std::chrono::milliseconds timeout) override;
    int close() override;
    bool isOpen() const override;
    int send(const std::uint8_t* bytes, std::size_t length) override;
    int recv(std::uint8_t* buffer, std::size_t length) override;
    bool waitForData(std::chrono::milliseconds timeout) override;
    std::size_t buffered() const override;
    bool peerClosed() const override;

protected:
    SocketTransport();
    // A connected, non-blocking stream socket, or minus the error number.
    virtual int connectChannel(const std::string& address, int port, std::chrono::milliseconds timeout) = 0;
    virtual std::size_t writeChunk() const = 0;

private:
    std::shared_ptr<SocketStream> stream() const;

    mutable std::mutex m_lock; // serialises open and close against use
    std::shared_ptr<SocketStream> m_stream;
};

} // namespace bluetooth
