#include "HwdataTestSupport.h"
#include "ScannerTestLink.h"
#include "ScannerTestSupport.h"

#include "config/ConfigDriver.h"
#include "config/ConfigManager.h"
#include "config/Enums.h"
#include "device/hwdata/Checksums.h"
#include "device/scanner/MosaixUtilities.h"
#include "device/scanner/MosaixVantor.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char* const kTag = "./desktop/utils/Driver.MosaixUtilities";

class ScannerMemory : public hwdatatest::ConfigHome {
protected:
    ScannerMemory()
        : link(std::make_shared<scannertest::ScriptedLink>())
        , api(std::make_shared<velmor::MosaixVantor>(link))
        , memory(api, velmor::MosaixUtilities::kWirelessBase)
    {
        api->init();
        api->connect("02:51:50:00:00:01");
        link->clearCalls();
    }

    std::vector<std::uint8_t> stored(std::size_t offset, std::size_t length) const
    {
        return std::vector<std::uint8_t>(
            link->memory.begin() + offset, link->memory.begin() + offset + length);
    }

    scannertest::TestKeysInstalled keys;
    std::shared_ptr<scannertest::ScriptedLink> link;
    std::shared_ptr<velmor::MosaixVantor> api;
    velmor::MosaixUtilities memory;
};

TEST_F(ScannerMemory, BlockIsStoredWithLengthAndChecksumLittleEndian)
{
    const QByteArray data("0123456789");
    ASSERT_EQ(memory.writeUserData(data), 0);
    const std::uint32_t crc = Utilities::crc32Checksum(data.constData(), 10);
    const std::vector<std::uint8_t> expected{0x0A, 0, 0, 0, static_cast<std::uint8_t>(crc),
        static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc >> 16),
        static_cast<std::uint8_t>(crc >> 24), '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(stored(0x1000, expected.size()), expected);
    std::uint32_t checksum = 0;
    EXPECT_EQ(memory.vantorReadBinaryDataChecksum(checksum), 0);
    EXPECT_EQ(checksum, crc);
    // One write of the whole block.
    EXPECT_EQ(link->callsStartingWith("memoryWrite"), (std::vector<std::string>{"memoryWrite 4096 18"}));
}

TEST_F(ScannerMemory, BlockSizeLimit)
{
    const int largest = 0xFF000 - 8;
    EXPECT_EQ(memory.writeUserData(QByteArray(largest, 'x')), 0);
    testsupport::RecordingLog log;
    EXPECT_EQ(memory.writeUserData(QByteArray(largest + 1, 'x')), 2006);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag,
        "Can not write more than 1044480i bytes. Size of data: " + std::to_string(largest + 1) + " bytes."));
}

TEST_F(ScannerMemory, SignedRecordReadsBackEqual)
{
    Utilities::UserData record = hwdatatest::fixedRecord();
    record.infoParams().setProduct(7);
    record.roiParams().setRoi(0, 0, 640, 320);
    ASSERT_EQ(memory.writeUserData(scannertest::signedHardwareData(record)), 0);
    Utilities::UserData read;
    ASSERT_EQ(memory.readUserData(read), 0);
    EXPECT_EQ(read, record);
}

struct BadBlock {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    int result;
};

TEST_F(ScannerMemory, DamagedBlocksAreRefused)
{
    Utilities::UserData record = hwdatatest::fixedRecord();
    const QByteArray good = scannertest::signedHardwareData(record);
    const QByteArray archive = Utilities::HardwareDataSerializer::toString(record);
    const auto writeBlock = [&](const QByteArray& data) { ASSERT_EQ(memory.writeUserData(data), 0); };

    const BadBlock cases[] = {
        {"erased", [](std::vector<std::uint8_t>& m) { std::memset(m.data() + 0x1000, 0xFF, 8); }, 2006},
        {"too long", [](std::vector<std::uint8_t>& m) { m[0x1000 + 2] = 0x10; }, 2006},
        {"changed byte", [](std::vector<std::uint8_t>& m) { m[0x1000 + 20] ^= 1; }, 3001},
    };
    for (const BadBlock& c : cases) {
        writeBlock(good);
        c.damage(link->memory);
        Utilities::UserData read;
        EXPECT_EQ(memory.readUserData(read), c.result) << c.what;
    }
    {
        testsupport::RecordingLog log;
        std::memset(link->memory.data() + 0x1000, 0xFF, 8);
        Utilities::UserData read;
        memory.readUserData(read);
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Hardware data length read (-1) is wrong"));
    }
    // An archive with nothing behind it, and bytes that are no archive.
    for (const QByteArray& data : {archive, QByteArray(64, 'z')}) {
        writeBlock(data);
        Utilities::UserData read;
        EXPECT_EQ(memory.readUserData(read), 3009);
    }
    // Signed with another key.
    hwdatatest::TestKeys stranger("another pass phrase");
    QByteArray signature;
    ASSERT_EQ(signHardwareData(archive, signature, stranger.settings()), 0);
    writeBlock(archive + signature);
    Utilities::UserData read;
    EXPECT_EQ(memory.readUserData(read), 3009);
}

TEST_F(ScannerMemory, ReadFailures)
{
    link->failing.insert("memoryRead");
    Utilities::UserData read;
    EXPECT_EQ(memory.readUserData(read), 2008);
    std::uint32_t checksum = 5;
    EXPECT_EQ(memory.vantorReadBinaryDataChecksum(checksum), 2000);
    EXPECT_EQ(checksum, 5u);
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(1);
    int length = 3;
    EXPECT_EQ(memory.readSerial(bytes, length), 2000);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(length, 0);

    link->failing = {"memoryWrite"};
    EXPECT_EQ(memory.writeUserData(QByteArray("abc")), 2005);
    EXPECT_EQ(memory.cleanUserData(), 2000);
    EXPECT_EQ(memory.eraseSerial(), 2000);
    EXPECT_EQ(memory.writeSerial(QByteArray("abc")), 2000);
}

TEST_F(ScannerMemory, NothingIsReadUnlessConnected)
{
    api->disconnect();
    link->clearCalls();
    Utilities::UserData read;
    EXPECT_EQ(memory.readUserData(read), -1);
    EXPECT_TRUE(link->calls().empty());
}

TEST_F(ScannerMemory, SerialAreaIsAlways64Bytes)
{
    ASSERT_EQ(memory.writeSerial(QByteArray(20, '\x11')), 0);
    std::vector<std::uint8_t> expected(20, 0x11);
    expected.resize(64, 0x00);
    EXPECT_EQ(stored(0, 64), expected);

    QByteArray long70(70, '\x22');
    long70[63] = '\x33';
    ASSERT_EQ(memory.writeSerial(long70), 0);
    std::uint8_t* bytes = nullptr;
    int length = 0;
    ASSERT_EQ(memory.readSerial(bytes, length), 0);
    ASSERT_EQ(length, 64);
    EXPECT_EQ(bytes[62], 0x22);
    EXPECT_EQ(bytes[63], 0x33);
    std::free(bytes);
    EXPECT_EQ(link->memory[64], 0xFF);

    ASSERT_EQ(memory.eraseSerial(), 0);
    EXPECT_EQ(stored(0, 64), std::vector<std::uint8_t>(64, 0xFF));
}

TEST_F(ScannerMemory, CleaningErasesOnlyTheHead)
{
    ASSERT_EQ(memory.writeUserData(QByteArray("0123456789")), 0);
    ASSERT_EQ(memory.writeSerial(QByteArray("serial")), 0);
    ASSERT_EQ(memory.cleanUserData(), 0);
    EXPECT_EQ(stored(0x1000, 8), std::vector<std::uint8_t>(8, 0xFF));
    EXPECT_EQ(link->memory[0x1008], '0');
    EXPECT_EQ(link->memory[0], 's');
}

TEST_F(ScannerMemory, ProductProfiles)
{
    using Utilities::Enums;
    Utilities::ConfigManager* manager = Utilities::ConfigManager::instance();
    // The manager is the process's: the next test finds the profile it had.
    struct RestoreProfile {
        Utilities::ConfigManager* manager;
        QString name;
        ~RestoreProfile() { manager->setProfile(name); }
    } restore{manager, manager->getCurrentProfile()};
    ASSERT_EQ(velmor::selectProductProfile(Enums::EProduct_KORA_WIRELESS), 0);
    EXPECT_EQ(manager->getCurrentProfile(), "EProduct_KORA_WIRELESS");
    EXPECT_EQ(manager->getConfigDriver()->liftoffSensitivityLaser(), 101);

    testsupport::RecordingLog log;
    EXPECT_EQ(velmor::selectProductProfile(Enums::EProduct_ZORVATH_Q4), 6004);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "Could not read profile"));
    EXPECT_EQ(velmor::selectProductProfile(Enums::EProduct_Undefined), 6004);
}

} // namespace
