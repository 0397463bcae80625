/*
 * Keeps two byte vectors under one mutex: feed() appends to the receive side and recv() consumes
 * it through a read offset, while send() fills the other side until takeSent() empties it. A
 * refused recv() records the size it needed, and waitForData() sleeps until that many unread bytes
 * are there. Opening ignores the address, port and timeout.
 */
#include "bluetooth/BufferTransport.h"

#include <algorithm>

namespace bluetooth {

int BufferTransport::open(const std::string&, int, std::chrono::milliseconds)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_open)
        return 1;
    if (m_refuseOpen)
        return -1;
    m_open = true;
    return 0;
}

int BufferTransport::close()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = false;
    return 0;
}

bool BufferTransport::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_open;
}

int BufferTransport::send(const std::uint8_t* bytes, std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_open)
        return -1;
    m_sent.insert(m_sent.end(), bytes, bytes + length);
    return static_cast<int>(length);
}

int BufferTransport::recv(std::uint8_t* buffer, std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_open)
        return -1;
    if (length == 0)
        return 0;
    // With 10 bytes stored and m_head at 6, a request for 8 finds 4 unread, takes none and makes
    // waitForData() wait for 8.
    if (m_received.size() - m_head < length) {
        m_wanted = length;
        return 0;
    }
    std::copy_n(m_received.begin() + static_cast<std::ptrdiff_t>(m_head), length, buffer);
    m_head += length;
    if (m_head == m_received.size()) {
        m_received.clear();
        m_head = 0;
    }
    // A served request resets the threshold, so the next wait ends at one unread byte.
    m_wanted = 1;
    return static_cast<int>(length);
}

bool BufferTransport::waitForData(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_arrived.wait_for(lock, timeout, [this] { return m_received.size() - m_head >= m_wanted; });
}

std::size_t BufferTransport::buffered() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received.size() - m_head;
}

bool BufferTransport::peerClosed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_peerClosed;
}

void BufferTransport::feed(const std::uint8_t* bytes, std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Consumed bytes are dropped once they fill half the vector, so the erase never moves more
    // bytes than it removes: m_head 6 of 10 moves 4, while 4 of 10 is left alone.
    if (m_head > 0 && m_head * 2 >= m_received.size()) {
        m_received.erase(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    m_received.insert(m_received.end(), bytes, bytes + length);
    m_arrived.notify_all();
}

std::vector<std::uint8_t> BufferTransport::takeSent()
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::uint8_t> sent;
    // The swap leaves m_sent empty, so no byte is handed out twice.
    sent.swap(m_sent);
    return sent;
}

void BufferTransport::setRefuseOpen(bool refuse)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_refuseOpen = refuse;
}

void BufferTransport::setPeerClosed()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_peerClosed = true;
}

} // namespace bluetooth
