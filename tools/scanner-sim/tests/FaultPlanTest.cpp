// The fault texts the programs take, and the hardware-data block a
// simulated scanner holds.

#include "scannersim/FaultPlan.h"
#include "scannersim/ScannerSimulator.h"
#include "scannersim/SimulatedCalibration.h"

#include <device/hwdata/HardwareDataBlock.h>
#include <device/hwdata/UserData.h>
#include <veneer/ErrorCodes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace scannersim {

namespace {

struct FaultText {
    const char* text;
    bool accepted;
    std::function<bool(const FaultPlan&)> holds; // on the plan it gives, when accepted
};

} // namespace

TEST(FaultPlan, TextsNameTheFaultsAndBadOnesAreRefused)
{
    const FaultText cases[] = {
        {"from=45", true, [](const FaultPlan& p) { return p.fromFrame == 45U; }},
        {"silent", true, [](const FaultPlan& p) { return p.silent; }},
        {"drop-acks", true, [](const FaultPlan& p) { return p.dropAcks == -1; }},
        {"drop-acks=3", true, [](const FaultPlan& p) { return p.dropAcks == 3; }},
        {"corrupt-video=7", true, [](const FaultPlan& p) { return p.corruptVideoEvery == 7; }},
        {"hang-up", true, [](const FaultPlan& p) { return p.hangUp; }},
        {"lifted", true, [](const FaultPlan& p) { return p.lifted; }},
        {"garbage", false, nullptr}, // a counter needs its count
        {"silent=1", false, nullptr}, // a switch takes none
        {"zero-prefix=-1", false, nullptr},
        {"zero-prefix=4x", false, nullptr},
        {"zero-prefix=99999999999", false, nullptr},
        {"from=", false, nullptr},
        {"no-such-fault", false, nullptr},
        {"", false, nullptr},
    };
    for (const FaultText& c : cases) {
        SCOPED_TRACE(c.text);
        FaultPlan plan;
        ASSERT_EQ(addFault(c.text, plan), c.accepted);
        if (c.accepted)
            EXPECT_TRUE(c.holds(plan));
        else
            EXPECT_TRUE(
                plan.fromFrame == 0 && !plan.silent && plan.garbageEvery == 0 && plan.zeroPrefixEvery == 0);
    }
}

// The block is the device's: its head frames the archive and signature, the
// host reads the calibration from it under the run's key, and a host that
// trusts another key refuses it.
TEST(SimulatedCalibration, TheBlockInMemoryIsSignedWithTheRunsKeyAndReadsBack)
{
    const RunSigningKey key;
    const RunSigningKey otherKey;
    ScannerSimulator simulator;
    holdSimulatedCalibration(simulator, key.settings());
    std::vector<std::uint8_t> stored;
    simulator.inspect([&](const CommandResponder& device) {
        const auto& memory = device.memory().bytes();
        stored.assign(memory.begin() + kHardwareDataAddress, memory.end());
    });
    ASSERT_GE(stored.size(), std::size_t(Utilities::HardwareDataBlock::kHeadSize));
    const Utilities::HardwareDataBlock::Head head
        = Utilities::HardwareDataBlock::parseHead(reinterpret_cast<const char*>(stored.data()));
    ASSERT_EQ(Utilities::HardwareDataBlock::checkLength(head.length), 0);
    const QByteArray data(
        reinterpret_cast<const char*>(stored.data()) + Utilities::HardwareDataBlock::kHeadSize, head.length);

    Utilities::UserData record;
    ASSERT_EQ(Utilities::HardwareDataBlock::readUserData(data, head.checksum, record, key.settings()), 0);
    EXPECT_EQ(record.infoParams().product(), 7);
    EXPECT_EQ(record.roiParams().yBaseOffset(), 80);

    Utilities::UserData refused;
    EXPECT_EQ(Utilities::HardwareDataBlock::readUserData(data, head.checksum, refused, otherKey.settings()),
        pb_utilities::ErrorCodes::HAL_INVALID_SIGNATURE_ERROR);
}

} // namespace scannersim
