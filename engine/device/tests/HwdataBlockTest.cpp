#include "HwdataTestKeys.h"
#include "HwdataTestSupport.h"

#include "device/hwdata/Checksums.h"
#include "device/hwdata/HardwareDataBlock.h"
#include "device/hwdata/HardwareDataSerializer.h"
#include "device/hwdata/HardwareDataSignature.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

using namespace hwdatatest;
namespace Block = Utilities::HardwareDataBlock;
using Utilities::HardwareDataSerializer;
using Utilities::UserData;

namespace {

const char* const kTag = "./desktop/utils/Driver.MosaixUtilities";

// Keys that make the reader verify nothing.
Utilities::HardwareDataKeySettings noPublicKey()
{
    Utilities::HardwareDataKeySettings keys;
    keys.publicKeyLocation.clear();
    return keys;
}

std::uint32_t crcOf(const QByteArray& data)
{
    return Utilities::crc32Checksum(data.constData(), static_cast<std::size_t>(data.size()));
}

} // namespace

TEST(HwdataBlock, FrameIsLengthChecksumAndData)
{
    const QByteArray data("0123456789");
    QByteArray block;
    ASSERT_EQ(Block::frame(data, block), 0);
    const std::uint32_t crc = crcOf(data);
    QByteArray head("\x0A\x00\x00\x00", 4);
    for (int shift : {0, 8, 16, 24})
        head.append(static_cast<char>((crc >> shift) & 0xFF));
    EXPECT_EQ(block, head + data);

    const Block::Head parsed = Block::parseHead(block.constData());
    EXPECT_EQ(parsed.length, 10);
    EXPECT_EQ(parsed.checksum, crc);
    EXPECT_EQ(Block::parseHead(QByteArray(8, '\xFF').constData()).length, -1);
}

TEST(HwdataBlock, DataLengthLimits)
{
    testsupport::RecordingLog log;
    QByteArray block;
    EXPECT_EQ(Block::frame(QByteArray(Block::kMaxDataLength, 'x'), block), 0);
    EXPECT_EQ(block.size(), 0xFF000);
    EXPECT_EQ(Block::frame(QByteArray(Block::kMaxDataLength + 1, 'x'), block), 2006);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Can not write more than 1044480"));

    EXPECT_EQ(Block::checkLength(1), 0);
    EXPECT_EQ(Block::checkLength(Block::kMaxDataLength), 0);
    for (int wrong : {-1, 0, Block::kMaxDataLength + 1})
        EXPECT_EQ(Block::checkLength(wrong), 2006) << wrong;
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Hardware data length read (-1) is wrong"));
}

TEST(HwdataBlock, ReadsArchiveFollowedBySignature)
{
    const UserData original = fixedRecord();
    const QByteArray data = HardwareDataSerializer::toString(original) + QByteArray(256, 's');
    UserData out = fixedRecord();
    EXPECT_EQ(Block::readUserData(data, crcOf(data), out, noPublicKey()), 0);
    EXPECT_TRUE(out == original);
}

TEST(HwdataBlock, RefusedDataLeavesTheRecordAsItWas)
{
    const QByteArray archive = HardwareDataSerializer::toString(fixedRecord());
    const QByteArray data = archive + QByteArray(256, 's');
    Bytes newer = toBytes(data);
    newer[2] = 0x0B;
    struct Case {
        const char* what;
        QByteArray data;
        std::uint32_t checksum;
        int code;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no signature", archive, crcOf(archive), 3009,
            "Invalid signature, probably caused by an EEPROM corruption"},
        {"no archive", QByteArray(64, '\x16'), crcOf(QByteArray(64, '\x16')), 3009, "Invalid signature"},
        {"truncated archive", data.left(50), crcOf(data.left(50)), 3001,
            "Error converting the string to user data:"},
        {"newer library", toQByteArray(newer), crcOf(toQByteArray(newer)), 3008, "Wrong archive version!"},
    };
    for (const Case& c : cases) {
        testsupport::RecordingLog log;
        UserData out = fixedRecord();
        const QByteArray before = HardwareDataSerializer::toString(out);
        EXPECT_EQ(Block::readUserData(c.data, c.checksum, out, noPublicKey()), c.code) << c.what;
        EXPECT_EQ(HardwareDataSerializer::toString(out), before) << c.what;
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, c.logged)) << c.what;
    }
}

TEST(HwdataBlock, AChecksumMismatchIsLoggedButTheArchiveDecides)
{
    const UserData original = fixedRecord();
    const QByteArray data = HardwareDataSerializer::toString(original) + QByteArray(256, 's');
    const std::uint32_t wrong = crcOf(data) ^ 0x00010000;

    testsupport::RecordingLog log;
    UserData out;
    EXPECT_EQ(Block::readUserData(data, wrong, out, noPublicKey()), 0);
    EXPECT_TRUE(out == original);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "Hardware data checksum mismatch"));

    // A block cut short under a stale checksum is still refused by the archive.
    UserData untouched = fixedRecord();
    const QByteArray before = HardwareDataSerializer::toString(untouched);
    EXPECT_EQ(Block::readUserData(data.left(50), crcOf(data), untouched, noPublicKey()), 3001);
    EXPECT_EQ(HardwareDataSerializer::toString(untouched), before);
}

TEST(HwdataBlock, WithAPublicKeyOnlySignedDataIsUsed)
{
    const TestKeys keys("kqzvrp");
    const UserData original = fixedRecord();
    const QByteArray archive = HardwareDataSerializer::toString(original);
    QByteArray signature;
    ASSERT_EQ(signHardwareData(archive, signature, keys.settings()), 0);

    const QByteArray good = archive + signature;
    UserData out = fixedRecord();
    EXPECT_EQ(Block::readUserData(good, crcOf(good), out, keys.settings()), 0);
    EXPECT_TRUE(out == original);

    // Same framing, changed content: the checksum is right, the signature not.
    QByteArray forged = good;
    forged[7] = static_cast<char>(forged[7] ^ 0x01); // yBaseOffset 44 becomes 45
    UserData untouched = fixedRecord();
    const QByteArray before = HardwareDataSerializer::toString(untouched);
    testsupport::RecordingLog log;
    EXPECT_EQ(Block::readUserData(forged, crcOf(forged), untouched, keys.settings()), 3009);
    EXPECT_EQ(HardwareDataSerializer::toString(untouched), before);
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Error, "./desktop/utils/Driver.MouseCrypto", "The signature is invalid."));
}
