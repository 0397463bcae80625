#pragma once

// Helpers of the scanner tests: signed hardware data made with a test key,
// and a process-wide key setting that lives as long as a test.

#include "HwdataTestKeys.h"

#include "device/hwdata/HardwareDataBlock.h"
#include "device/hwdata/HardwareDataKeys.h"
#include "device/hwdata/HardwareDataSerializer.h"
#include "device/hwdata/HardwareDataSignature.h"
#include "device/hwdata/UserData.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace scannertest {

// One key pair for the whole test program: making one takes a while.
inline const hwdatatest::TestKeys& testKeys()
{
    static const std::unique_ptr<hwdatatest::TestKeys> keys
        = std::make_unique<hwdatatest::TestKeys>("scanner test pass phrase");
    return *keys;
}

// Signs and verifies with the test key while it lives.
class TestKeysInstalled {
public:
    TestKeysInstalled()
        : m_previous(Utilities::hardwareDataKeySettings())
    {
        Utilities::setHardwareDataKeySettings(testKeys().settings());
    }
    ~TestKeysInstalled() { Utilities::setHardwareDataKeySettings(m_previous); }

private:
    Utilities::HardwareDataKeySettings m_previous;
};

// The record's archive followed by its signature under the test key: what
// the scanner's memory holds behind the block's head.
inline QByteArray signedHardwareData(const Utilities::UserData& record)
{
    const QByteArray archive = Utilities::HardwareDataSerializer::toString(record);
    QByteArray signature;
    EXPECT_EQ(signHardwareData(archive, signature, testKeys().settings()), 0);
    return archive + signature;
}

// A wireless scanner's calibration as the tests store it: the product, a
// region of 640 x 320 at the sensor's top, camera settings, and sensor
// scalings near the simulator's (800 counts per inch, 0.0005 rad a step).
inline Utilities::UserData scannerRecord()
{
    Utilities::UserData record;
    record.infoParams().setProduct(7);
    record.roiParams().setRoi(0, 0, 640, 320);
    record.roiParams().setYBaseOffset(80);
    record.colorParams().setExposureTimeUs(2500);
    record.colorParams().setImagerGain(2.0);
    record.colorParams().setGains(140, 120, 100);
    record.sensorParams().setMetersPerMouseUnit(0.0254 / 800, 0.0254 / 800);
    record.sensorParams().setGyroDegPerStep(0.0005);
    return record;
}

// The framed block (head and signed data) of a record.
inline std::vector<std::uint8_t> hardwareDataBlock(const Utilities::UserData& record)
{
    QByteArray block;
    EXPECT_EQ(Utilities::HardwareDataBlock::frame(signedHardwareData(record), block), 0);
    return std::vector<std::uint8_t>(block.begin(), block.end());
}

// Puts the record's block where the wireless scanner keeps it.
inline void storeHardwareData(std::vector<std::uint8_t>& memory, const Utilities::UserData& record)
{
    const std::vector<std::uint8_t> block = hardwareDataBlock(record);
    std::memcpy(memory.data() + 0x1000, block.data(), block.size());
}

} // namespace scannertest
