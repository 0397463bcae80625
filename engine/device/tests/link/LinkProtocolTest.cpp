#include "device/link/LinkProtocol.h"
#include "LinkTestHelpers.h"
#include "bluetooth/BufferTransport.h"
#include "testsupport/Eventually.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace device::link {
using namespace test;
using namespace std::chrono_literals;

namespace {

std::atomic<int> g_replyValue{-1};
void recordReply(int, int value)
{
    g_replyValue = value;
}

t_param_request request(const char* name, int value, int type, ReplyCallback callback = nullptr)
{
    t_param_request r{};
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.value = value;
    r.type = type;
    r.callback = callback;
    return r;
}

// Drives the receive step by hand, the test speaking as the device.
struct LinkFixture : ::testing::Test {
    LinkFixture()
    {
        auto owned = std::make_unique<bluetooth::BufferTransport>();
        transport = owned.get();
        LinkTimings timings;
        timings.replyTimeout = 200ms;
        timings.ackTimeout = 2s;
        timings.commandSlotTimeout = 2s;
        link = std::make_unique<LinkProtocol>(std::move(owned), 0, timings);
    }
    void openWithInfo()
    {
        ASSERT_EQ(link->open("02-51-50-00-00-01", 1), 0);
        EXPECT_EQ(sent(), packet(8, entry("AllInfo", "1")));
        device(packet(9, entry("AllInfo", std::string(716, '\0'))));
        EXPECT_EQ(step(), 0);
        EXPECT_TRUE(link->idle());
    }
    void device(const std::string& text) { transport->feed(bytes(text)); }
    std::string sent()
    {
        const auto out = transport->takeSent();
        return std::string(out.begin(), out.end());
    }
    int step()
    {
        const std::uint8_t* data = nullptr;
        flags = 0;
        const int result = link->receive(data, flags);
        if (result > 0)
            piece.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(result));
        return result;
    }
    bluetooth::BufferTransport* transport;
    std::unique_ptr<LinkProtocol> link;
    std::uint32_t flags = 0;
    std::string piece;
    testsupport::RecordingLog log;
};

} // namespace

TEST_F(LinkFixture, RequestsWaitForTheInformationBlockThenGoOnePerStep)
{
    link->queueRequest(request("FrameSize", 0x28001e0, ERequestType_Set));
    link->queueRequest(request("FrameRate", 30, ERequestType_SetNoReply));
    link->queueRequest(request("BitRate", 700, ERequestType_Set));
    ASSERT_EQ(link->open("02-51-50-00-00-01", 1), 0);
    EXPECT_EQ(sent(), packet(8, entry("AllInfo", "1")));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(sent(), ""); // the information block is not in yet

    std::string block = bigEndian({3});
    for (int p = 0; p < 43; ++p)
        block += bigEndian({static_cast<std::uint32_t>(p), 0x01020304});
    for (int l = 0; l < 4; ++l) {
        block += bigEndian(
            {2, 0, 0, static_cast<std::uint32_t>(10 * l), static_cast<std::uint32_t>(10 * l + 1)});
        block += std::string(18 * 4, '\0');
    }
    ASSERT_EQ(block.size(), 716u);
    device(packet(9, entry("AllInfo", block)));
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(link->deviceInfoReceived());
    const t_device_info info = link->deviceInfo();
    EXPECT_EQ(info.pairCount, 3u);
    EXPECT_EQ(info.pairs[2][0], 2u);
    EXPECT_EQ(info.lists[3].count, 2u);
    EXPECT_EQ(info.lists[3].values[1], 31u);

    EXPECT_EQ(step(), 0);
    EXPECT_EQ(sent(), packet(6, entry("FrameSize", "28001e0")));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(sent(), ""); // waiting for the reply
    device(packet(7, entry("Ret", "1")));
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(link->idle());
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(sent(), packet(6, entry("FrameRate", "1e")));
    // No reply is awaited for it: the next request goes at the next step.
    EXPECT_TRUE(link->idle());
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(sent(), packet(6, entry("BitRate", "2bc")));
}

TEST_F(LinkFixture, AShortInformationBlockIsTakenWithZerosAndBoundedCounts)
{
    ASSERT_EQ(link->open("02-51-50-00-00-01", 1), 0);
    device(packet(9, entry("AllInfo", bigEndian({0xFFFFFFFF, 1, 2}))));
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(link->deviceInfoReceived());
    EXPECT_TRUE(log.contains("information block of 12 bytes"));
    EXPECT_EQ(link->deviceInfo().lists[0].count, 0u);
}

TEST_F(LinkFixture, VideoPiecesCarryFlagsFromTheFrameInformation)
{
    openWithInfo();
    struct Case {
        std::uint32_t w0, w2, w3, flags;
    } cases[] = {
        {0, 0, 0, 0x01 | 0x04 | 0x08},
        {1, 5, 0, 0x01 | 0x08},
        {2, 5, 0, 0x01},
        {2, 0, 0, 0x05},
        {0, 5, 3, 0x00},
        {3, 0, 0, 0x15},
        {3, 5, 0, 0x11},
        {3, 0, 2, 0x10},
    };
    for (const Case& c : cases) {
        device(videoPacket({c.w0, 0, c.w2, c.w3, 4, 5, 6}, "h264"));
        EXPECT_EQ(step(), 4);
        EXPECT_EQ(flags, c.flags) << c.w0 << " " << c.w2 << " " << c.w3;
        EXPECT_EQ(piece, "h264");
        EXPECT_EQ(link->frameInfo().words[6], 6u);
    }
    // A piece the device marks invalid is dropped; one without data is empty.
    device(videoPacket({0, 0, 0, 0, 0, 0, 0}, "h264", "0"));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(flags, 0u);
    device(packet(11, entry("Ret", "1") + entry("Info", bigEndian({0, 0, 1, 0, 0, 0, 0}))));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(flags, 0x09u);
}

TEST_F(LinkFixture, EventsAreReportedAndHoldBackTheNextSend)
{
    openWithInfo();
    device(packet(18, entry("ButtonDown", "4")));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(flags, 0xC0u);
    EXPECT_EQ(link->buttonNumber(), 4);
    link->queueRequest(request("Record", 1, ERequestType_Set));
    device(packet(18, entry("ButtonUp", "2")));
    EXPECT_EQ(step(), 0); // skips sending after the previous event
    EXPECT_EQ(flags, 0x140u);
    EXPECT_EQ(link->buttonNumber(), 2);
    EXPECT_EQ(sent(), "");
    device(packet(18, entry("MessageRaw", "\x01\x02\x80")));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(flags, 0x240u);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(link->eventData()), link->eventLength()), "\x01\x02\x80");
    device(packet(18, entry("Wheel", "123456789")));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(flags, 0x40u);
    EXPECT_TRUE(log.contains("the length of char is too large (9)"));
}

TEST_F(LinkFixture, ManyEntriesAreReportedOncePerEntryAtTheLimit)
{
    openWithInfo();
    std::string payload = entry("Status", "1");
    for (int i = 0; i < 16; ++i)
        payload += entry("Pad", "0");
    device(packet(18, payload));
    EXPECT_EQ(step(), 0);
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "too many arg in this command"), 2);
}

TEST_F(LinkFixture, ARefusedOrUnansweredRequestFreesTheLinkAndFailsItsWaiter)
{
    openWithInfo();
    const std::uint32_t refused = link->queueRequest(request("Video", 0, ERequestType_VideoOn));
    const std::uint32_t unanswered = link->queueRequest(request("Video", 0, ERequestType_VideoOff));
    const std::uint32_t accepted = link->queueRequest(request("Level", 0, ERequestType_Query, recordReply));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(sent(), packet(6, entry("Video", "1")));
    device(packet(7, entry("Ret", "0")));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(link->waitForReply(refused, 0ms), -1);
    EXPECT_TRUE(link->idle());

    EXPECT_EQ(step(), 0);
    EXPECT_EQ(sent(), packet(6, entry("Video", "0")));
    EXPECT_EQ(link->waitForReply(unanswered, 10ms), -2);
    // The link fails the request once its reply time has passed.
    EXPECT_TRUE(
        testsupport::eventually([&] { return step() == 0 && link->waitForReply(unanswered, 0ms) == -1; }));
    EXPECT_EQ(sent(), packet(8, entry("Level", "0")));

    // A reply of the wrong kind is not taken for the query's answer.
    device(packet(7, entry("Ret", "1")));
    EXPECT_EQ(step(), 0);
    EXPECT_FALSE(link->idle());
    device(packet(9, entry("Level", "2a")));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(link->waitForReply(accepted, 0ms), 0);
    EXPECT_EQ(g_replyValue, 0x2a);
}

TEST_F(LinkFixture, AFullQueueRefusesMoreRequests)
{
    for (std::size_t i = 0; i < kRequestQueueSize; ++i)
        EXPECT_NE(link->queueRequest(request("Record", 1, ERequestType_Set)), 0u);
    EXPECT_EQ(link->queueRequest(request("Record", 1, ERequestType_Set)), 0u);
}

TEST_F(LinkFixture, CommandsTakeTurnsAndEachGetsItsOwnAcknowledgement)
{
    openWithInfo();
    std::atomic<bool> stop{false};
    // The device: answers each "0015" with "0016" carrying the command back.
    std::thread stream([&] {
        std::string pending;
        while (!stop) {
            step();
            pending += sent();
            while (pending.size() >= 14) {
                const std::size_t length = std::stoul(pending.substr(8, 6), nullptr, 16);
                if (pending.size() < 14 + length)
                    break;
                if (pending.substr(4, 4) == "0015")
                    device(packet(16, "ack:" + pending.substr(14, length)));
                pending.erase(0, 14 + length);
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    auto exchange = [&](const std::string& command, std::string& reply) {
        std::uint8_t buffer[64];
        std::size_t length = 0;
        const int result = link->exchangeCommand(reinterpret_cast<const std::uint8_t*>(command.data()),
            command.size(), buffer, sizeof buffer, &length, false);
        reply.assign(reinterpret_cast<const char*>(buffer), std::min(length, sizeof buffer));
        return result;
    };
    std::string first;
    std::string second;
    std::thread other([&] {
        for (int i = 0; i < 20; ++i) {
            std::string reply;
            EXPECT_EQ(exchange("B" + std::to_string(i), reply), 0);
            EXPECT_EQ(reply, "ack:B" + std::to_string(i));
        }
    });
    for (int i = 0; i < 20; ++i) {
        std::string reply;
        EXPECT_EQ(exchange("A" + std::to_string(i), reply), 0);
        EXPECT_EQ(reply, "ack:A" + std::to_string(i));
    }
    other.join();
    stop = true;
    stream.join();
}

TEST_F(LinkFixture, ALongCommandReplyIsCutAndAStrayOneDropped)
{
    openWithInfo();
    device(packet(16, "nobody asked"));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(flags, 0u);
    EXPECT_TRUE(log.contains("command reply with no command in flight"));

    ASSERT_TRUE(link->placeCommand(reinterpret_cast<const std::uint8_t*>("cmd"), 3));
    EXPECT_FALSE(link->placeCommand(reinterpret_cast<const std::uint8_t*>("cmd"), 3));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(sent(), packet(15, "cmd"));
    device(packet(16, std::string(2000, 'r')));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(flags, 0x20u);
    std::uint8_t reply[2048];
    std::size_t length = 0;
    // The slot is free again; without waiting, the stored reply is handed out.
    EXPECT_EQ(link->exchangeCommand(
                  reinterpret_cast<const std::uint8_t*>("x"), 1, reply, sizeof reply, &length, true),
        0);
    EXPECT_EQ(length, kRawReplySize);
}

TEST_F(LinkFixture, ACommandBehindTheUnansweredInformationQueryHasItsWholeAcknowledgementTime)
{
    // The query holds the link for longer than a command waits for its
    // acknowledgement: that wait starts when the command goes out.
    LinkTimings timings;
    timings.replyTimeout = 1500ms;
    timings.ackTimeout = 1s;
    auto owned = std::make_unique<bluetooth::BufferTransport>();
    transport = owned.get();
    link = std::make_unique<LinkProtocol>(std::move(owned), 0, timings);
    ASSERT_EQ(link->open("02-51-50-00-00-01", 1), 0);
    EXPECT_EQ(sent(), packet(8, entry("AllInfo", "1")));
    std::atomic<bool> stop{false};
    std::thread stream([&] {
        while (!stop) {
            step();
            if (sent().find("0015") != std::string::npos)
                device(packet(16, "ack"));
            std::this_thread::sleep_for(1ms);
        }
    });
    std::uint8_t reply[16];
    std::size_t length = 0;
    EXPECT_EQ(link->exchangeCommand(
                  reinterpret_cast<const std::uint8_t*>("c"), 1, reply, sizeof reply, &length, false),
        0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply), length), "ack");
    stop = true;
    stream.join();
    EXPECT_TRUE(log.contains("no reply to packet 0008"));
    EXPECT_FALSE(log.contains("ACK timed out"));
}

TEST_F(LinkFixture, AnUnacknowledgedCommandTimesOutAndShutdownWakesWaiters)
{
    LinkTimings timings;
    timings.replyTimeout = 50ms;
    timings.ackTimeout = 50ms;
    auto owned = std::make_unique<bluetooth::BufferTransport>();
    owned->open("", 1, 1ms);
    LinkProtocol quiet(std::move(owned), 0, timings);
    std::uint8_t reply[16];
    std::size_t length = 0;
    EXPECT_EQ(quiet.exchangeCommand(
                  reinterpret_cast<const std::uint8_t*>("c"), 1, reply, sizeof reply, &length, false),
        -1);
    EXPECT_TRUE(log.contains("ACK timed out"));
    // The command never went out, so the slot is free again.
    EXPECT_TRUE(quiet.placeCommand(reinterpret_cast<const std::uint8_t*>("c"), 1));

    timings.ackTimeout = 10s;
    timings.commandSlotTimeout = 10s;
    auto second = std::make_unique<bluetooth::BufferTransport>();
    second->open("", 1, 1ms);
    LinkProtocol closing(std::move(second), 0, timings);
    std::atomic<int> result{1};
    std::thread waiter([&] {
        result = closing.exchangeCommand(
            reinterpret_cast<const std::uint8_t*>("c"), 1, reply, sizeof reply, &length, false);
    });
    std::this_thread::sleep_for(30ms);
    closing.shutdown();
    waiter.join();
    EXPECT_EQ(result, -1);
}

} // namespace device::link
