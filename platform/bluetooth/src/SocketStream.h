#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace bluetooth {

// A connected stream socket with a reader thread that fills the receive
// buffer and a writer thread that drains the send buffer in chunks. Both
// transports run their channel through one of these.
class SocketStream {
public:
    // Takes ownership of the connected descriptor. `writeChunk` is the largest
    // single write (the channel's transfer unit).
    SocketStream(int fd, std::size_t writeChunk);
    ~SocketStream();
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    int send(const std::uint8_t* bytes, std::size_t length);
    int recv(std::uint8_t* buffer, std::size_t length);
    bool waitForData(std::chrono::milliseconds timeout);
    std::size_t buffered() const;
    bool peerClosed() const { return m_peerClosed.load(); }

    // True for the five-byte probe a phone's accessory protocol sends on a
    // fresh channel; the scanner's link never carries it as a whole chunk.
    static bool isAccessoryProbe(const std::uint8_t* bytes, std::size_t length);

private:
    void readerLoop();
    void writerLoop();
    void appendReceived(const std::uint8_t* bytes, std::size_t length);

    int m_fd;
    int m_wakeFd;
    std::size_t m_writeChunk;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_peerClosed{false};

    mutable std::mutex m_recvLock;
    std::condition_variable m_recvCond;
    std::vector<std::uint8_t> m_recv;
    std::size_t m_recvHead = 0;
    std::size_t m_wanted = 1;

    std::mutex m_sendLock;
    std::condition_variable m_sendCond;
    std::vector<std::uint8_t> m_send;

    std::thread m_reader;
    std::thread m_writer;
};

// Connects a non-blocking socket and waits at most `timeout` for the
// connection; 0 or the error number.
int connectWithTimeout(
    int fd, const void* address, unsigned addressLength, std::chrono::milliseconds timeout);

} // namespace bluetooth
