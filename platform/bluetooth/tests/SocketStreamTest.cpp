/*
 * Exercises the stream and the transports over real Unix sockets, with the test playing the device
 * end. Since the stream's threads work in the background, the tests wait for conditions with a
 * time limit instead of expecting an immediate effect. Log lines are captured where they are the
 * visible sign that something happened.
 */
#include "SocketStream.h"
#include "bluetooth/BluetoothStreamHelper.h"
#include "bluetooth/LocalStreamTransport.h"
#include "bluetooth/TransportLog.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace bluetooth {

namespace {
using namespace std::chrono_literals;

// The two ends have different owners: the host descriptor goes to a SocketStream, which closes it,
// so the destructor here closes only the device end.
struct SocketPair {
    int host = -1;
    int device = -1;
    SocketPair()
    {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        host = fds[0];
        device = fds[1];
    }
    ~SocketPair()
    {
        if (device >= 0)
            ::close(device);
    }
    void write(const std::vector<std::uint8_t>& bytes) const
    {
        ASSERT_EQ(::write(device, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

// Waits (bounded) until the stream holds `count` bytes.
bool waitBuffered(const SocketStream& stream, std::size_t count)
{
    return testsupport::eventually([&] { return stream.buffered() >= count; });
}

// Collects log lines while it lives. Declare it before any stream or transport: those are then
// destroyed first and join their threads, so no thread logs into a sink that is gone.
struct RecordingSink {
    std::mutex lock;
    std::vector<std::string> lines;
    RecordingSink()
    {
        setTransportLogSink([this](ETransportLogLevel, const std::string& text) {
            // Lines come from the stream's threads while the test searches them, so both sides
            // take the lock.
            std::lock_guard<std::mutex> guard(lock);
            lines.push_back(text);
        });
    }
    ~RecordingSink() { setTransportLogSink(nullptr); }
    bool has(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& line : lines)
            if (line == text)
                return true;
        return false;
    }
};
} // namespace

TEST(SocketStream, ReceivesAllOrNothing)
{
    SocketPair pair;
    SocketStream stream(pair.host, 1024);
    pair.write(std::vector<std::uint8_t>(10, 'a'));
    ASSERT_TRUE(waitBuffered(stream, 10));
    std::uint8_t buffer[14];
    // Asking for 14 with 10 buffered takes nothing and raises the wait threshold to 14, so the
    // next wait fails although data is there.
    EXPECT_EQ(stream.recv(buffer, 14), 0);
    EXPECT_EQ(stream.buffered(), 10u);
    EXPECT_FALSE(stream.waitForData(20ms));

    std::thread late([&] {
        std::this_thread::sleep_for(30ms);
        pair.write(std::vector<std::uint8_t>(4, 'b'));
    });
    // The 4 late bytes bring the total to 14 and end the wait well before its two seconds.
    EXPECT_TRUE(stream.waitForData(2s));
    late.join();
    EXPECT_EQ(stream.recv(buffer, 14), 14);
    EXPECT_EQ(std::memcmp(buffer + 10, "bbbb", 4), 0);
    EXPECT_EQ(stream.buffered(), 0u);
}

TEST(SocketStream, DropsOnlyTheExactAccessoryProbeChunk)
{
    RecordingSink sink;
    SocketPair pair;
    SocketStream stream(pair.host, 1024);
    const std::vector<std::uint8_t> probe{0x55, 0x02, 0x00, 0xEE, 0x10};
    const std::vector<std::uint8_t> similar{0x55, 0x02, 0x00, 0x41, 0x42};
    const std::vector<std::uint8_t> longer{0x55, 0x02, 0x00, 0xEE, 0x10, 0x00};
    // Each chunk is read on its own, as the channel delivers them.
    for (const auto* chunk : {&probe, &similar, &longer}) {
        // A stream socket may join separate writes into one read, so each chunk must be taken in
        // before the next is written. The probe never shows in the buffered count; its log line is
        // awaited instead.
        const std::size_t before = stream.buffered();
        pair.write(*chunk);
        if (chunk == &probe) {
            testsupport::eventually([&] { return sink.has("iap2 package received\n"); });
        } else {
            ASSERT_TRUE(waitBuffered(stream, before + chunk->size()));
        }
    }
    EXPECT_TRUE(sink.has("iap2 package received\n"));
    // 5 and 6 bytes remain, 11 in all; the probe added none.
    EXPECT_EQ(stream.buffered(), similar.size() + longer.size());
}

TEST(SocketStream, SendsQueuedBytesAndNoticesAClosedPeer)
{
    SocketPair pair;
    SocketStream stream(pair.host, 3); // forces several writes
    const std::uint8_t bytes[] = "0010000800000e";
    // The array has 15 bytes with its null, and only the 14 characters are sent. In chunks of 3
    // that takes at least five writes, so the loop below collects the parts.
    EXPECT_EQ(stream.send(bytes, 14), 14);
    std::uint8_t got[14];
    std::size_t have = 0;
    while (have < 14) {
        const ssize_t n = ::read(pair.device, got + have, 14 - have);
        ASSERT_GT(n, 0);
        have += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(std::memcmp(got, bytes, 14), 0);

    ::close(pair.device);
    // Marks the end as closed, so that the destructor does not close the same number again.
    pair.device = -1;
    EXPECT_TRUE(testsupport::eventually([&] { return stream.peerClosed(); }));
}

TEST(LocalStreamTransport, OpensOnceClosesQuietlyAndFailsWithoutAListener)
{
    RecordingSink sink;
    testsupport::TempDir dir;
    const auto path = dir / "scanner.sock";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    // The fixed path decides where to connect; the address passed to open only has to parse.
    LocalStreamTransport transport(path);
    EXPECT_EQ(transport.open("02-51-50-00-00-01", 1, 1s), 0);
    EXPECT_EQ(transport.open("02-51-50-00-00-01", 1, 1s), 1);
    EXPECT_TRUE(sink.has("udp_socket_open: already open\n"));
    // The connection already stands in the listen backlog, which is why open could succeed on this
    // same thread before accept.
    const int device = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(device, 0);
    const std::uint8_t hello[] = "hello";
    transport.send(hello, 5);
    char got[5];
    ASSERT_EQ(::read(device, got, 5), 5);
    EXPECT_EQ(transport.close(), 0);
    EXPECT_EQ(transport.close(), 0);
    EXPECT_TRUE(sink.has("udp_socket_close: handler not open\n"));
    std::uint8_t buffer[4];
    EXPECT_EQ(transport.recv(buffer, 4), -1);
    ::close(device);
    ::close(listener);

    // Nothing exists at this path, so connect fails at once and open reports -1 without keeping a
    // stream.
    LocalStreamTransport missing(dir / "nobody.sock");
    EXPECT_EQ(missing.open("02-51-50-00-00-01", 1, 1s), -1);
    EXPECT_TRUE(sink.has("udp_socket_open: FAILURE!\n"));
    EXPECT_FALSE(missing.isOpen());
}

TEST(BluetoothStreamHelper, RefusesBadAddressesAndFailsWithinTheTimeout)
{
    BluetoothStreamHelper transport;
    // Refused by the address parser, before any connection is tried.
    EXPECT_EQ(transport.open("not-an-address", 1, 1s), -1);
    // No paired scanner exists here: whatever the adapter situation, the
    // open fails and does not hang past its timeout.
    EXPECT_EQ(transport.open("00-1b-dc-0f-22-ab", 1, 500ms), -1);
    EXPECT_FALSE(transport.isOpen());
}

} // namespace bluetooth
