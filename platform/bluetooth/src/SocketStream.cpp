/*
 * Runs a connected socket with two threads and two buffers, each buffer under its own lock. The
 * reader polls the socket and appends what arrives to m_recv, from which recv takes whole
 * requests; send only queues into m_send, and the writer moves the queue to the socket chunk by
 * chunk. Shutdown goes through m_stop together with an eventfd that interrupts the polls and a
 * condition variable that wakes an idle writer. The descriptors are closed only after both threads
 * have been joined.
 */
#include "SocketStream.h"

#include "bluetooth/TransportLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bluetooth {

namespace {
const std::uint8_t kAccessoryProbe[5] = {0x55, 0x02, 0x00, 0xEE, 0x10};
// Upper bound for one poll, so the loops look at m_stop again even when there is no wake
// descriptor.
constexpr int kPollMs = 200;
} // namespace

// The chunk must be exactly the probe: with a sixth byte behind it, it counts as data and is kept.
bool SocketStream::isAccessoryProbe(const std::uint8_t* bytes, std::size_t length)
{
    return length == sizeof kAccessoryProbe && std::memcmp(bytes, kAccessoryProbe, length) == 0;
}

// A chunk size of 0 is raised to 1, since the writer would otherwise take nothing from a filled
// queue and loop forever. The threads start last because their loops use the members set up
// before.
SocketStream::SocketStream(int fd, std::size_t writeChunk)
    : m_fd(fd)
    , m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_writeChunk(std::max<std::size_t>(writeChunk, 1))
{
    m_recv.reserve(64 * 1024);
    m_reader = std::thread([this] { readerLoop(); });
    m_writer = std::thread([this] { writerLoop(); });
}

SocketStream::~SocketStream()
{
    m_stop = true;
    // The loops never read this eventfd, so a single write keeps it readable and wakes both
    // threads.
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(m_wakeFd, &one, sizeof one);
    }
    {
        // Taking the lock after setting m_stop closes the gap between the writer's check of its
        // condition and its going to sleep; without it the notification could fall into that gap
        // and the join would hang.
        std::lock_guard<std::mutex> lock(m_sendLock);
        m_sendCond.notify_all();
    }
    m_reader.join();
    m_writer.join();
    ::close(m_fd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void SocketStream::readerLoop()
{
    transportLog(ETransportLogLevel_Info, "Starting runloop thread\n");
    std::uint8_t chunk[4096];
    while (!m_stop) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, m_wakeFd >= 0 ? 2 : 1, kPollMs);
        if (ready < 0 && errno != EINTR)
            break;
        // A hang-up also leads to recv, so bytes that arrived before the peer closed are still
        // read before the end of stream is seen.
        if (ready <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            if (isAccessoryProbe(chunk, static_cast<std::size_t>(got)))
                transportLog(ETransportLogLevel_Info, "iap2 package received\n");
            else
                appendReceived(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        // End of stream or a broken channel: nothing more will arrive; the
        // session notices the silence.
        m_peerClosed = true;
        transportLog(ETransportLogLevel_Info, "channel closed by the device\n");
        break;
    }
    transportLog(ETransportLogLevel_Info, "Ending runloop thread\n");
}

void SocketStream::appendReceived(const std::uint8_t* bytes, std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_recvLock);
    // Consumed bytes are dropped only once they make up at least half of the vector, which keeps
    // the moving cheap. With 10 bytes and the head at 6, the 4 unread ones move to the front; with
    // the head at 4 nothing moves.
    if (m_recvHead > 0 && m_recvHead * 2 >= m_recv.size()) {
        m_recv.erase(m_recv.begin(), m_recv.begin() + static_cast<std::ptrdiff_t>(m_recvHead));
        m_recvHead = 0;
    }
    m_recv.insert(m_recv.end(), bytes, bytes + length);
    // A waiter is woken only when the size its last short read asked for is there, not for every
    // fragment.
    if (m_recv.size() - m_recvHead >= m_wanted)
        m_recvCond.notify_all();
}

void SocketStream::writerLoop()
{
    std::vector<std::uint8_t> pending;
    pending.reserve(m_writeChunk);
    while (true) {
        {
            std::unique_lock<std::mutex> lock(m_sendLock);
            m_sendCond.wait(lock, [this] { return m_stop || !m_send.empty(); });
            if (m_stop)
                return;
            const std::size_t n = std::min(m_send.size(), m_writeChunk);
            // The chunk is copied so that the socket write runs without the lock and send can go
            // on queueing. The bytes stay at the front of m_send until they are written.
            pending.assign(m_send.begin(), m_send.begin() + static_cast<std::ptrdiff_t>(n));
        }
        std::size_t done = 0;
        while (done < pending.size() && !m_stop) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
            // could end the process.
            const ssize_t wrote = ::send(m_fd, pending.data() + done, pending.size() - done, MSG_NOSIGNAL);
            if (wrote > 0) {
                done += static_cast<std::size_t>(wrote);
                continue;
            }
            if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                pollfd fds[2] = {{m_fd, POLLOUT, 0}, {m_wakeFd, POLLIN, 0}};
                ::poll(fds, m_wakeFd >= 0 ? 2 : 1, kPollMs);
                continue;
            }
            // The channel is gone: what is left can never be written.
            m_peerClosed = true;
            std::lock_guard<std::mutex> lock(m_sendLock);
            m_send.clear();
            break;
        }
        std::lock_guard<std::mutex> lock(m_sendLock);
        const std::size_t sent = std::min(done, m_send.size());
        m_send.erase(m_send.begin(), m_send.begin() + static_cast<std::ptrdiff_t>(sent));
    }
}

// The result counts queued bytes, not bytes that reached the peer.
int SocketStream::send(const std::uint8_t* bytes, std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_sendLock);
    m_send.insert(m_send.end(), bytes, bytes + length);
    m_sendCond.notify_one();
    return static_cast<int>(length);
}

// All or nothing: a request larger than what is buffered takes no bytes, returns 0 and stores its
// length in m_wanted. With 10 bytes buffered, a request for 14 makes waitForData hold out until 14
// are there; a successful read sets the threshold back to 1.
int SocketStream::recv(std::uint8_t* buffer, std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_recvLock);
    const std::size_t available = m_recv.size() - m_recvHead;
    if (available < length) {
        m_wanted = length;
        return 0;
    }
    std::memcpy(buffer, m_recv.data() + m_recvHead, length);
    m_recvHead += length;
    if (m_recvHead == m_recv.size()) {
        m_recv.clear();
        m_recvHead = 0;
    }
    m_wanted = 1;
    return static_cast<int>(length);
}

bool SocketStream::waitForData(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_recvLock);
    // A closed peer sends nothing more: the caller then simply waits out its
    // timeout instead of spinning.
    return m_recvCond.wait_for(lock, timeout, [this] { return m_recv.size() - m_recvHead >= m_wanted; });
}

std::size_t SocketStream::buffered() const
{
    std::lock_guard<std::mutex> lock(m_recvLock);
    return m_recv.size() - m_recvHead;
}

int connectWithTimeout(int fd, const void* address, unsigned addressLength, std::chrono::milliseconds timeout)
{
    if (::connect(fd, static_cast<const sockaddr*>(address), addressLength) == 0)
        return 0;
    if (errno != EINPROGRESS && errno != EAGAIN)
        return errno;
    pollfd pfd{fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&pfd, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return ETIMEDOUT;
    if (ready < 0)
        return errno;
    // Becoming writable says only that the attempt has ended; SO_ERROR tells how, with 0 for
    // success.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

} // namespace bluetooth
