#pragma once

// Helpers of the scanner tests: signed hardware data made with a test key,
// and a process-wide key setting that lives as long as a test.

#include "HwdataTestKeys.h"

#include "device/hwdata/HardwareDataKeys.h"
#include "device/hwdata/HardwareDataSerializer.h"
#include "device/hwdata/HardwareDataSignature.h"
#include "device/hwdata/UserData.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>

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

} // namespace scannertest
