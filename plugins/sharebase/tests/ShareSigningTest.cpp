/*
 * Checks the parts of an OAuth request signature: the HMAC-SHA1 value as Base64 text,
 * percent-encoding, the nonce and the timestamp. The HMAC is tested against published digests and
 * then against OpenSSL, which serves as a second opinion at key lengths the published cases leave
 * out. The tests share no state; each builds its own ShareSigning.
 */
#include "sharebase/ShareSigning.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QDateTime>
#include <QRegularExpression>

namespace {

struct HmacVector {
    QByteArray key;
    QByteArray message;
    const char* digestHex;
};

// RFC 2202, section 3.
TEST(ShareSigning, HmacSha1MatchesTheRfc2202Vectors)
{
    QByteArray key4;
    // Bytes 0x01 to 0x19, the 25-byte key of the fourth vector.
    for (char c = 1; c <= 25; ++c)
        key4 += c;
    const HmacVector vectors[] = {
        {QByteArray(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {QByteArray(20, '\xaa'), QByteArray(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {key4, QByteArray(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {QByteArray(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
            "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
            "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    ShareSigning signing;
    for (const HmacVector& vector : vectors) {
        const QString signature = signing.hmacSha1(vector.key, vector.message);
        // SHA-1 gives 20 bytes. Base64 turns the first 18 into 24 characters and the last 2 into
        // three characters and one '=', hence 28 and a single padding sign.
        EXPECT_EQ(signature.size(), 28);
        EXPECT_TRUE(signature.endsWith(QLatin1Char('=')) && !signature.endsWith(QStringLiteral("==")));
        EXPECT_EQ(QByteArray::fromBase64(signature.toLatin1()).toHex(), QByteArray(vector.digestHex))
            << vector.message.constData();
    }
}

QString opensslHmac(const QByteArray& key, const QByteArray& message)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC sets length to the bytes it wrote, 20 for SHA-1, and no more than that is taken from
    // the larger buffer.
    HMAC(EVP_sha1(), key.constData(), key.size(), reinterpret_cast<const unsigned char*>(message.constData()),
        static_cast<size_t>(message.size()), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toBase64());
}

TEST(ShareSigning, HmacSha1KeysAtTheBlockEdgeAndTheEmptyKeyAgreeWithOpenSsl)
{
    ShareSigning signing;
    const QByteArray message("POST&https%3A%2F%2Fexample.invalid");
    // A block is 64 bytes: 63 gets one zero byte of padding, 64 fits exactly, 65 is hashed down to
    // 20 bytes first, and 0 is padding throughout.
    for (int length : {0, 63, 64, 65}) {
        const QByteArray key(length, 'k');
        EXPECT_EQ(signing.hmacSha1(key, message), opensslHmac(key, message)) << length;
    }
    // The empty key is the all-zero block.
    EXPECT_EQ(signing.hmacSha1(QByteArray(), message), opensslHmac(QByteArray(64, '\0'), message));
}

TEST(ShareSigning, PercentEncodesForOAuth)
{
    // Letters, digits and ~-._ stay as they are. A space becomes %20 and not a plus sign, and the
    // other characters here are encoded byte by byte from UTF-8 with upper-case hex, so the
    // accented e gives %C3%A9.
    const struct {
        QString text;
        QString encoded;
    } table[] = {
        {QString(), QString()},
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("~-._"), QStringLiteral("~-._")},
        {QStringLiteral("*"), QStringLiteral("%2A")},
        {QStringLiteral("+/=&%"), QStringLiteral("%2B%2F%3D%26%25")},
        {QStringLiteral("\u00e9"), QStringLiteral("%C3%A9")},
        {QStringLiteral("Az09"), QStringLiteral("Az09")},
        {QStringLiteral("Ladies + Gentlemen"), QStringLiteral("Ladies%20%2B%20Gentlemen")},
        {QStringLiteral("!"), QStringLiteral("%21")},
    };
    ShareSigning signing;
    for (const auto& row : table)
        EXPECT_EQ(signing.percentEncode(row.text), row.encoded) << row.text.toStdString();
}

TEST(ShareSigning, NoncesAreFreshHexAndTheTimestampIsTheLocalClock)
{
    ShareSigning signing;
    const QString first = signing.getNonce();
    const QString second = signing.getNonce();
    const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    EXPECT_TRUE(hex.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(hex.match(second).hasMatch());
    EXPECT_NE(first, second);

    // The clock is read on both sides because the second may change in between: with 100 before
    // and 101 after, a stamp of either passes.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 stamp = signing.getTimestamp().toLongLong();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

} // namespace
