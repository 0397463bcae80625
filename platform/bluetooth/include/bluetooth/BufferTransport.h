#pragma once

#include "bluetooth/SerialTransport.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace bluetooth {

// In-memory transport for tests and benchmarks: the test feeds the bytes
// "received" and reads back what was sent. Receiving follows the same
// all-or-nothing rule as the real transports.
class BufferTransport : public SerialTransport {
public:
    int open(const std::string& address, int port, std::chrono::milliseconds timeout) override;
    int close() override;
    bool isOpen() const override;
    int send(const std::uint8_t* bytes, std::size_t length) override;
    int recv(std::uint8_t* buffer, std::size_t length) override;
    bool waitForData(std::chrono::milliseconds timeout) override;
    std::size_t buffered() const override;
    bool peerClosed() const override;

    // Bytes as if they had arrived from the device.
    void feed(const std::uint8_t* bytes, std::size_t length);
    void feed(const std::vector<std::uint8_t>& bytes) { feed(bytes.data(), bytes.size()); }
    // Everything sent since the last call.
    std::vector<std::uint8_t> takeSent();
    // Makes the next open() fail.
    void setRefuseOpen(bool refuse);
    void setPeerClosed();

private:
    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    bool m_open = false;
    bool m_refuseOpen = false;
    bool m_peerClosed = false;
    std::size_t m_wanted = 1;
    std::vector<std::uint8_t> m_received;
    std::size_t m_head = 0;
    std::vector<std::uint8_t> m_sent;
};

} // namespace bluetooth
