/*
 * Runs the simulated device in memory, with no connection in between: command frames are built by
 * hand, given to the responder, and the reply bytes taken apart again. The memory model is also
 * tried directly, and packet framing is checked in both directions, with the host's bytes arriving
 * in two pieces. In the responder test one device serves the whole sequence, so later expectations
 * rest on the values, memory and upgrade state that earlier commands left behind.
 */
#include "scannersim/CommandResponder.h"
#include "scannersim/DeviceMemory.h"
#include "scannersim/DevicePackets.h"

#include <gtest/gtest.h>

namespace scannersim {

namespace {
// The frame is seven big-endian words, 28 bytes in all, followed by the payload.
std::vector<std::uint8_t> command(
    std::uint32_t id, std::vector<std::uint32_t> params, const std::vector<std::uint8_t>& payload = {})
{
    // Pads with zeros, or cuts, to exactly four parameters, so the payload length is at byte 24
    // whatever the caller passes.
    params.resize(4, 0);
    std::vector<std::uint8_t> out;
    appendBigEndian(out, 0xFFFFFF00);
    appendBigEndian(out, id);
    for (std::uint32_t p : params)
        appendBigEndian(out, p);
    appendBigEndian(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

struct Ack {
    std::uint32_t magic, id;
    std::uint8_t type;
    std::uint32_t value;
    std::vector<std::uint8_t> data;
};

// Takes a reply of at least 16 bytes, since the head is indexed directly. Bytes 9 to 11 are passed
// over; a reply of exactly 16 bytes gives empty data.
Ack decode(const std::vector<std::uint8_t>& bytes)
{
    auto word = [&](std::size_t at) {
        // Widened before the shift: a plain byte would become a signed int, which 0x80 or more
        // shifted by 24 does not fit.
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16)
            | (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    return {word(0), word(4), bytes[8], word(12), {bytes.begin() + 16, bytes.end()}};
}

Ack send(CommandResponder& device, std::uint32_t id, std::vector<std::uint32_t> params,
    const std::vector<std::uint8_t>& payload = {})
{
    const auto bytes = command(id, std::move(params), payload);
    return decode(device.respond(bytes.data(), bytes.size()));
}
} // namespace

TEST(DeviceMemory, StartsErasedAndAppendsTheChunksOfOneWrite)
{
    DeviceMemory memory;
    EXPECT_EQ(memory.bytes().size(), 0x100000u);
    EXPECT_EQ(memory.bytes()[12345], 0xFF);
    const std::vector<std::uint8_t> a(484, 1);
    const std::vector<std::uint8_t> b(10, 2);
    // The set low bit says that more chunks follow and is no part of the address. The next call,
    // with the bit clear, goes on at 0x1000 + 484 and ends the write.
    EXPECT_TRUE(memory.writeChunk(0x1000 | 1, a.data(), a.size()));
    EXPECT_TRUE(memory.writeChunk(0x1000, b.data(), b.size()));
    EXPECT_EQ(memory.bytes()[0x1000 + 483], 1);
    EXPECT_EQ(memory.bytes()[0x1000 + 484], 2);
    EXPECT_EQ(memory.bytes()[0x1000 + 494], 0xFF);
    // A new write starts at its offset again.
    EXPECT_TRUE(memory.writeChunk(0x1000, b.data(), 1));
    EXPECT_EQ(memory.bytes()[0x1000], 2);

    // Refused for its offset alone, as one byte at 0x1008 would fit the memory.
    EXPECT_FALSE(memory.writeChunk(0x1008, b.data(), 1));
    std::vector<std::uint8_t> big(0x1001, 3);
    // 0xFF000 + 0x1001 is one byte past the end at 0x100000; the 0x1000 bytes below fill the
    // memory exactly.
    EXPECT_FALSE(memory.writeChunk(0xFF000, big.data(), big.size()));
    EXPECT_TRUE(memory.writeChunk(0xFF000, big.data(), 0x1000));
    std::uint8_t out[4];
    // 0xFFFFC + 4 is exactly the end, so this is the last place where four bytes can be read.
    EXPECT_TRUE(memory.read(0xFFFFC, out, 4));
    EXPECT_FALSE(memory.read(0xFFFFD, out, 4));
}

TEST(CommandResponder, AnswersEachCommandAsTheDeviceDoes)
{
    CommandResponder device;
    EXPECT_EQ(send(device, 1, {3, 99}).value, 0u);
    Ack read = send(device, 2, {3});
    EXPECT_EQ(read.magic, 0xFFFFFF01u);
    EXPECT_EQ(read.id, 2u);
    EXPECT_EQ(read.type, 1);
    EXPECT_EQ(read.value, 99u);

    // Three bytes are written and four read back, so the fourth still shows the erased 0xFF.
    EXPECT_EQ(send(device, 3, {0x2000, 3}, {7, 8, 9}).value, 0u);
    Ack data = send(device, 4, {0x2000, 4});
    EXPECT_EQ(data.type, 2);
    EXPECT_EQ(data.value, 4u);
    EXPECT_EQ(data.data, (std::vector<std::uint8_t>{7, 8, 9, 0xFF}));
    // 497 bytes from 0 lie well inside the memory, so it is the length that is refused, with all
    // ones where the length would be.
    EXPECT_EQ(send(device, 4, {0, 497}).value, 0xFFFFFFFFu);
    EXPECT_EQ(send(device, 3, {0x2000, 4}, {7, 8, 9}).value, 1u); // length disagrees

    EXPECT_EQ(send(device, 9, {1}).value, 430u);
    // The first parameter is the step: 0 starts, 1 brings bytes, 2 finishes. Bytes before a start
    // are refused, and after the finish command 9 answers 486 in place of 430.
    EXPECT_EQ(send(device, 10, {1}, {1}).value, 1u); // no upgrade started
    EXPECT_EQ(send(device, 10, {0}).value, 0u);
    EXPECT_EQ(send(device, 10, {1}, {1, 2}).value, 0u);
    EXPECT_EQ(send(device, 10, {2}).value, 0u);
    EXPECT_EQ(device.firmwareImage(), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(send(device, 9, {1}).value, 486u);

    // 80 + 320 = 400 is taken, while 200 + 320 = 520 below is refused.
    EXPECT_EQ(send(device, 7, {0, 80, 640, 320}).value, 0u);
    EXPECT_TRUE(device.regionChanged);
    EXPECT_EQ(device.region().height, 320u);
    EXPECT_EQ(send(device, 7, {0, 200, 640, 320}).value, 1u); // leaves the sensor
    EXPECT_EQ(send(device, 11, {}).value, 1u);

    std::vector<std::uint8_t> wrongMagic = command(1, {1, 1});
    wrongMagic[0] = 0;
    EXPECT_EQ(decode(device.respond(wrongMagic.data(), wrongMagic.size())).value, 1u);
}

TEST(DevicePackets, FramesPacketsAndReadsTheHostsInPieces)
{
    std::vector<std::uint8_t> payload;
    appendEntry(payload, "Ret", "1");
    const auto packet = makePacket(7, payload);
    // Reads as 0010, the code 0007, the payload length 00000c in hex (12), then the entry: key
    // length 03, value length 000001, key and value.
    EXPECT_EQ(std::string(packet.begin(), packet.end()), "0010000700000c03000001Ret1");
    EXPECT_EQ(hexText(300), "12c");

    HostPacketReader reader;
    HostPacket got;
    const std::string host = "xx0010000800001007000001AllInfo1" + std::string("0010001500000") + "3abc";
    // The first 20 bytes are the two stray ones, the 14 of the head and 4 of the 16 payload bytes,
    // so no packet is complete yet.
    reader.append(reinterpret_cast<const std::uint8_t*>(host.data()), 20);
    EXPECT_FALSE(reader.next(got));
    reader.append(reinterpret_cast<const std::uint8_t*>(host.data()) + 20, host.size() - 20);
    ASSERT_TRUE(reader.next(got));
    EXPECT_EQ(got.code, 8);
    ASSERT_EQ(got.entries.size(), 1u);
    EXPECT_EQ(got.entries[0], std::make_pair(std::string("AllInfo"), std::string("1")));
    EXPECT_EQ(reader.skippedBytes(), 2u);
    ASSERT_TRUE(reader.next(got));
    // The code is decimal text, 0015 for 15, unlike the length, which is hex.
    EXPECT_EQ(got.code, 15);
    EXPECT_EQ(std::string(got.payload.begin(), got.payload.end()), "abc");
    EXPECT_FALSE(reader.next(got));
}

} // namespace scannersim
