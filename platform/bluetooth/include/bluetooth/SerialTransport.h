#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace bluetooth {

// A byte stream to one scanner. Sending only queues the bytes; receiving
// never blocks and hands out either all of the requested bytes or none, so a
// caller asking for a whole header or payload never sees half of one.
class SerialTransport {
public:
    virtual ~SerialTransport() = default;

    // 0 when the channel opened, 1 when this transport was open already (the
    // open channel is kept), -1 on failure. Waits at most `timeout`.
    virtual int open(const std::string& address, int port, std::chrono::milliseconds timeout) = 0;
    // 0; also when nothing was open.
    virtual int close() = 0;
    virtual bool isOpen() const = 0;

    // Queues `length` bytes for writing; returns `length`, or -1 when not open.
    virtual int send(const std::uint8_t* bytes, std::size_t length) = 0;
    // `length` when that many bytes were taken, 0 when fewer are buffered
    // (nothing is taken), -1 when not open.
    virtual int recv(std::uint8_t* buffer, std::size_t length) = 0;
    // Waits until the last refused recv() could be served, or the timeout
    // passes, or the channel closes. True when bytes are ready.
    virtual bool waitForData(std::chrono::milliseconds timeout) = 0;
    // Bytes received and not yet taken.
    virtual std::size_t buffered() const = 0;
    // The peer closed its end (no more bytes will arrive).
    virtual bool peerClosed() const = 0;
};

} // namespace bluetooth
