/*
 * Checks the Blowfish cipher against known answers and the helper that enciphers text with a key
 * grown from a one-byte seed. The cipher tests cover whole buffers in place, single blocks,
 * chaining from one buffer to another, and the lengths that are refused. The helper tests first
 * pin down the key made from a seed, then the round trip that depends on both directions growing
 * the same key. Errors arrive as thrown C strings, so the tests catch const char*.
 */
#include "sharebase/BlowFish.h"

#include <gtest/gtest.h>

#include <set>

using Utilities::CBlowFish;
using Utilities::CBlowFishUtil;

namespace {

// The published Blowfish test vectors (ECB, 8-byte keys).
TEST(BlowFish, EcbMatchesTheStandardVectors)
{
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } vectors[] = {
        {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
        {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
        {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
        {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
    };
    for (const auto& vector : vectors) {
        QByteArray key = QByteArray::fromHex(vector.key);
        QByteArray buffer = QByteArray::fromHex(vector.plain);
        // One object enciphers, deciphers and enciphers again below, so the ECB calls must leave
        // its key state unchanged.
        CBlowFish cipher(reinterpret_cast<unsigned char*>(key.data()), key.size());
        cipher.Encrypt(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size(), CBlowFish::ECB);
        EXPECT_EQ(buffer.toHex(), QByteArray(vector.cipher)) << vector.key;
        cipher.Decrypt(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size(), 0);
        EXPECT_EQ(buffer.toHex(), QByteArray(vector.plain));

        // One block through the block interface: halves big-endian.
        const QByteArray plain = QByteArray::fromHex(vector.plain);
        // The bytes 01 23 45 67 give 0x01234567. Without the quint8 cast a byte such as 0xef could
        // widen as a negative number and spoil the higher bits.
        auto word = [](const QByteArray& b, int at) {
            return (std::uint32_t(quint8(b[at])) << 24) | (std::uint32_t(quint8(b[at + 1])) << 16)
                | (std::uint32_t(quint8(b[at + 2])) << 8) | std::uint32_t(quint8(b[at + 3]));
        };
        Utilities::SBlock block(word(plain, 0), word(plain, 4));
        cipher.Encrypt(block);
        const QByteArray expected = QByteArray::fromHex(vector.cipher);
        EXPECT_EQ(block.m_uil, word(expected, 0));
        EXPECT_EQ(block.m_uir, word(expected, 4));
    }
}

TEST(BlowFish, CbcChainsFromTheChainBlock)
{
    // The published CBC vector: 16-byte key, chain FEDCBA9876543210, the
    // text "7654321 Now is the time for " with its zero, padded to 32 bytes.
    QByteArray key = QByteArray::fromHex("0123456789abcdeff0e1d2c3b4a59687");
    // The text has 28 characters; the zero makes 29 and three more zeros make 32, which is four
    // whole blocks.
    QByteArray data("7654321 Now is the time for ");
    data.append('\0');
    data.append(QByteArray(32 - data.size(), '\0'));
    CBlowFish cipher(reinterpret_cast<unsigned char*>(key.data()), key.size(),
        Utilities::SBlock(0xfedcba98u, 0x76543210u));
    QByteArray out(data.size(), '\0');
    // Each plain block is mixed with the cipher block before it, the first one with the chain
    // given above, so a wrong chain changes all 32 bytes.
    cipher.Encrypt(reinterpret_cast<const unsigned char*>(data.constData()),
        reinterpret_cast<unsigned char*>(out.data()), out.size(), CBlowFish::CBC);
    EXPECT_EQ(out.toHex(), QByteArray("6b77b4d63006dee605b156e27403979358deb9e7154616d959f1652bd5ff92cc"));
}

TEST(BlowFish, RejectsAnEmptyKeyAndBuffersNotOfWholeBlocks)
{
    unsigned char key[] = "k";
    // The lambda turns the thrown message into a value to compare; with no throw it gives an empty
    // string and the check fails.
    EXPECT_STREQ(
        [&] {
            try {
                CBlowFish cipher(key, 0);
            } catch (const char* message) {
                return message;
            }
            return "";
        }(),
        "Incorrect key length");
    CBlowFish cipher(key, 1);
    unsigned char buffer[16] = {};
    // Nothing, less than one block, and one and a half blocks. All lie within the 16-byte buffer.
    for (unsigned long length : {0ul, 7ul, 12ul}) {
        try {
            cipher.Encrypt(buffer, length);
            ADD_FAILURE() << length;
        } catch (const char* message) {
            EXPECT_STREQ(message, "Incorrect buffer length");
        }
    }
}

TEST(BlowFishUtil, GrowsAPrintableKeyFromAPrintableSeedOnly)
{
    unsigned char key[64];
    EXPECT_EQ(CBlowFishUtil::createKeyFromScratch('V', nullptr, 64), 1);
    EXPECT_EQ(CBlowFishUtil::createKeyFromScratch('V', key, 0), 1);
    // 31 and 127 are the neighbours of the printable range 32 to 126. A refusal is 1, success is
    // 0.
    EXPECT_EQ(CBlowFishUtil::createKeyFromScratch(31, key, 64), 1);
    EXPECT_EQ(CBlowFishUtil::createKeyFromScratch(127, key, 64), 1);
    ASSERT_EQ(CBlowFishUtil::createKeyFromScratch('V', key, 64), 0);
    EXPECT_EQ(key[0], 'V');
    std::set<unsigned char> distinct;
    for (unsigned char byte : key) {
        EXPECT_NE(byte, 0);
        EXPECT_GE(byte, 32);
        distinct.insert(byte);
    }
    EXPECT_GT(distinct.size(), 16u) << "a key of few distinct bytes";

    unsigned char again[64];
    // The same seed must give the same key, since decrypt() is handed the seed and not the key.
    CBlowFishUtil::createKeyFromScratch('V', again, 64);
    EXPECT_TRUE(std::equal(std::begin(key), std::end(key), std::begin(again)));
}

TEST(BlowFishUtil, DecryptReversesEncryptAndAnInvalidSeedThrows)
{
    // 13 + 51 = 64 characters, so nothing is padded or cut.
    const QString text = QStringLiteral("consumer-key ") + QString(51, QLatin1Char('.'));
    QByteArray enciphered;
    CBlowFishUtil::encrypt(text, 'V', 64, enciphered);
    EXPECT_EQ(enciphered.size(), 64);
    EXPECT_NE(enciphered, text.toLatin1());
    EXPECT_EQ(CBlowFishUtil::decrypt(enciphered, 'V', 64), text);
    // A wrong but printable seed is no error: it gives another text. Only a seed outside the range
    // throws.
    EXPECT_NE(CBlowFishUtil::decrypt(enciphered, 'W', 64), text);
    EXPECT_THROW(CBlowFishUtil::decrypt(enciphered, 20, 64), const char*);
}

} // namespace
