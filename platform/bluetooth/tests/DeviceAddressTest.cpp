/*
 * Checks address parsing and formatting, and how an address selects the simulator's socket or
 * Bluetooth. No channel is opened.
 */
#include "bluetooth/DeviceAddress.h"
#include "bluetooth/LocalStreamTransport.h"
#include "bluetooth/TransportSettings.h"

#include <gtest/gtest.h>

namespace bluetooth {

TEST(DeviceAddress, ParsesHyphenAndColonFormsAndRefusesTheRest)
{
    const DeviceAddress expected{{0x00, 0x1b, 0xdc, 0x0f, 0x22, 0xab}};
    EXPECT_EQ(parseDeviceAddress("00-1b-dc-0f-22-ab"), expected);
    EXPECT_EQ(parseDeviceAddress("00:1B:DC:0F:22:AB"), expected);
    EXPECT_EQ(parseDeviceAddress("0-1b-dc-f-22-ab"), expected);
    // The cases fail at different checks: a missing or surplus field, mixed separators, a third
    // digit, an x where a separator must stand, an empty field and plain text.
    for (const char* bad : {"", "00-1b-dc-0f-22", "00-1b-dc-0f-22-ab-01", "00-1b:dc-0f-22-ab",
             "00-1b-dc-0f-22-abc", "0x-1b-dc-0f-22-ab", "00--1b-dc-0f-22", "MosaixVantor"})
        EXPECT_FALSE(parseDeviceAddress(bad)) << bad;
    EXPECT_EQ(formatDeviceAddress(expected), "00-1b-dc-0f-22-ab");
}

TEST(TransportSettings, SimulatorAddressesSelectTheLocalSocket)
{
    TransportSettings settings;
    settings.socketFolder = "/run/sim";
    const DeviceAddress sim = simulatorAddress(0x0a0b0c, settings);
    EXPECT_EQ(formatDeviceAddress(sim), "02-51-50-0a-0b-0c");
    EXPECT_TRUE(isSimulatorAddress(sim, settings));
    // Two of the three prefix bytes match here, which is not enough.
    EXPECT_FALSE(isSimulatorAddress({{0x00, 0x51, 0x50, 1, 2, 3}}, settings));
    EXPECT_EQ(simulatorSocketPath(sim, settings), "/run/sim/scanner-sim-0a0b0c.sock");

    // makeTransport reads the process-wide settings, so the earlier ones are put back at the end
    // for other tests.
    const TransportSettings saved = transportSettings();
    setTransportSettings(settings);
    EXPECT_NE(dynamic_cast<LocalStreamTransport*>(makeTransport("02-51-50-0a-0b-0c").get()), nullptr);
    EXPECT_EQ(dynamic_cast<LocalStreamTransport*>(makeTransport("00-1b-dc-0f-22-ab").get()), nullptr);
    // Together with the line above: a transport is made, but not the local one.
    EXPECT_NE(makeTransport("00-1b-dc-0f-22-ab"), nullptr);
    EXPECT_EQ(makeTransport("not an address"), nullptr);
    setTransportSettings(saved);
}

} // namespace bluetooth
