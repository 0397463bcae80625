/*
 * Walks the in-memory transport through the same return codes as a socket channel: -1 when closed
 * or refused, 0 then 1 for opening twice, and all-or-nothing reads.
 */
#include "bluetooth/BufferTransport.h"

#include <gtest/gtest.h>

namespace bluetooth {

TEST(BufferTransport, BehavesLikeAChannel)
{
    using namespace std::chrono_literals;
    BufferTransport transport;
    std::uint8_t buffer[8];
    EXPECT_EQ(transport.recv(buffer, 4), -1);
    EXPECT_EQ(transport.open("", 1, 1s), 0);
    EXPECT_EQ(transport.open("", 1, 1s), 1);
    transport.feed({1, 2, 3});
    EXPECT_EQ(transport.recv(buffer, 4), 0);
    // The failed read asked for 4 bytes and 3 are there, so the wait times out; the fourth byte
    // fulfils it.
    EXPECT_FALSE(transport.waitForData(1ms));
    transport.feed({4});
    EXPECT_TRUE(transport.waitForData(1ms));
    EXPECT_EQ(transport.recv(buffer, 4), 4);
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(transport.send(buffer, 2), 2);
    EXPECT_EQ(transport.takeSent(), (std::vector<std::uint8_t>{1, 2}));
    transport.close();
    transport.setRefuseOpen(true);
    EXPECT_EQ(transport.open("", 1, 1s), -1);
}

} // namespace bluetooth
