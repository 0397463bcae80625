/*
 * Checks that the time client takes the clock of an NTP server, and falls back to the local clock
 * when the answer cannot be used. NtpFixture answers on a loopback port from its own thread, with
 * one chosen defect or none, and shifts its clock by hours so that the two sources cannot be
 * confused. The last test needs no network: it builds a request and a reply and hands both to the
 * parser.
 */
#include "sharebase/NetworkTime.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QUdpSocket>
#include <QtEndian>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace {

// The transmit seconds, big-endian at byte 40.
void putTransmitSeconds(QByteArray& reply, quint32 seconds)
{
    // The highest byte goes first: 0x01020304 is stored as 1, 2, 3, 4 in bytes 40 to 43, so the
    // reply must already have at least 44 bytes.
    for (int i = 0; i < 4; ++i)
        reply[40 + i] = char((seconds >> (24 - 8 * i)) & 0xff);
}

// A time server on a loopback UDP port, answering one request on a thread
// of its own (the client blocks the test's thread while it waits).
class NtpFixture {
public:
    enum EAnswer { Answer, Silent, Short47, Long68, ClientMode, WrongOrigin };

    NtpFixture(EAnswer answer, qint64 offsetSeconds)
    {
        // The socket lives on the server's thread; the port is known before
        // the client asks.
        std::promise<quint16> bound;
        std::future<quint16> port = bound.get_future();
        m_thread = std::thread([this, &bound, answer, offsetSeconds] {
            QUdpSocket socket;
            socket.bind(QHostAddress(QHostAddress::LocalHost), quint16(0));
            bound.set_value(socket.localPort());
            serve(socket, answer, offsetSeconds);
        });
        // Waits until the thread has bound its socket, so port() is valid once the constructor
        // returns.
        m_port = port.get();
    }
    ~NtpFixture()
    {
        // The flag must be set before the join, or the loop would not end. The thread notices it
        // after at most one 50 ms wait.
        m_stop = true;
        m_thread.join();
    }
    quint16 port() const { return m_port; }
    int requests() const { return m_requests; }
    QByteArray lastRequest() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lastRequest;
    }

private:
    void serve(QUdpSocket& socket, EAnswer answer, qint64 offsetSeconds)
    {
        while (!m_stop) {
            // Wakes now and then to see whether the test is done.
            if (!socket.waitForReadyRead(50))
                continue;
            // The buffer takes the size of the waiting datagram, so the request is kept at its
            // full length for the tests to check.
            QByteArray request(int(socket.pendingDatagramSize()), '\0');
            QHostAddress peer;
            quint16 peerPort = 0;
            socket.readDatagram(request.data(), request.size(), &peer, &peerPort);
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_lastRequest = request;
            }
            // Counted before the Silent case leaves, so a test can tell an unanswered request from
            // one that was not sent.
            ++m_requests;
            if (answer == Silent)
                continue;
            QByteArray reply(answer == Long68 ? 68 : 48, '\0');
            // Version 4 and server mode 4 give 4 * 8 + 4 = 36, or 0x24; client mode 3 gives 0x23.
            reply[0] = char((4 << 3) | (answer == ClientMode ? 3 : 4));
            reply[1] = 2; // stratum
            // A reply proves which request it belongs to by repeating that request's transmit
            // time, bytes 40 to 47, as its origin time in bytes 24 to 31.
            if (answer != WrongOrigin)
                reply.replace(24, 8, request.mid(40, 8));
            // NTP counts from 1900 and Unix time from 1970; the added number is the seconds
            // between them.
            const quint32 seconds
                = quint32(QDateTime::currentSecsSinceEpoch() + offsetSeconds + 2208988800LL);
            putTransmitSeconds(reply, seconds);
            // Cut last, so that the length is the reply's only defect.
            if (answer == Short47)
                reply.truncate(47);
            socket.writeDatagram(reply, peer, peerPort);
        }
    }

    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    mutable std::mutex m_lock;
    QByteArray m_lastRequest;
    std::thread m_thread;
};

// 18017 seconds, far beyond the two seconds of tolerance, so falling back to the local clock would
// fail the test.
constexpr qint64 kHoursOff = 5 * 3600 + 17;
// Keeps the fallback tests short, as a client with no usable answer may wait the whole time.
constexpr int kShortWaitMs = 400;

TEST(NetworkTime, AnswersWithTheServersTimeWhenTheLocalClockIsHoursOff)
{
    for (NtpFixture::EAnswer answer : {NtpFixture::Answer, NtpFixture::Long68}) {
        NtpFixture server(answer, kHoursOff);
        const qint64 seconds = NetworkTime(QStringLiteral("127.0.0.1"), server.port(), NetworkTime::kWaitMs)
                                   .requestTimestamp()
                                   .toLongLong();
        const qint64 expected = QDateTime::currentSecsSinceEpoch() + kHoursOff;
        EXPECT_NEAR(double(seconds), double(expected), 2.0) << int(answer);
        ASSERT_EQ(server.requests(), 1);
        // Client mode of version 4.
        EXPECT_EQ(server.lastRequest().size(), 48);
        EXPECT_EQ(quint8(server.lastRequest().at(0)), 0x23);
    }
}

TEST(NetworkTime, AnyUnusableAnswerGivesTheLocalClock)
{
    for (NtpFixture::EAnswer answer :
        {NtpFixture::Silent, NtpFixture::Short47, NtpFixture::ClientMode, NtpFixture::WrongOrigin}) {
        // The bad answers carry the shifted time as well; accepting one would break the upper
        // bound below.
        NtpFixture server(answer, kHoursOff);
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const qint64 seconds = NetworkTime(QStringLiteral("127.0.0.1"), server.port(), kShortWaitMs)
                                   .requestTimestamp()
                                   .toLongLong();
        EXPECT_GE(seconds, before) << int(answer);
        EXPECT_LE(seconds, QDateTime::currentSecsSinceEpoch()) << int(answer);
        EXPECT_EQ(server.requests(), 1) << int(answer);
    }
}

TEST(NetworkTime, ANameThatDoesNotResolveGivesTheLocalClock)
{
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 seconds
        = NetworkTime(QStringLiteral("time.nowhere.invalid"), 123, kShortWaitMs).secondsSinceEpoch();
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, QDateTime::currentSecsSinceEpoch());
}

TEST(NetworkTime, ReadsSecondsPastTheEndOfTheFirstEra)
{
    QByteArray request = NetworkTime::makeRequest();
    QByteArray reply(48, '\0');
    reply[0] = char((4 << 3) | 4);
    reply.replace(24, 8, request.mid(40, 8));
    // 2040-01-01 00:00:00 UTC lies in the second era of the 32-bit count.
    const qint64 in2040 = QDateTime(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // 2040 begins at Unix second 2208988800. With the offset used in serve() that is 4417977600,
    // which passes 4294967296 and wraps to 123010304; the parser has to add the lost era back.
    putTransmitSeconds(reply, quint32((in2040 + NetworkTime::kEpochOffset) & 0xffffffffu));
    EXPECT_EQ(NetworkTime::readReply(reply, request), in2040);
}

} // namespace
