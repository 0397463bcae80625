/*
 * Follows login values through their two places: the keychain holds the secret and the settings
 * store holds a marker under the same key. Older values, scrambled inside the store itself, move
 * to the keychain when they are read. The fixture's logins object and further StoredLogins objects
 * share one in-memory keychain, so a value read through a second object was stored and not merely
 * remembered. The tests of the old form call the static encrypt and decrypt and need no fixture.
 */
#include "sharebase/StoredLogins.h"

#include "StoreProbes.h"
#include "hubline/PluginKeys.h"
#include "keychain/InMemoryKeychain.h"
#include "settings/TemporarySettingsFolders.h"
#include "sharebase/ShareStore.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QtEndian>

namespace {

const QString kService = QStringLiteral("ShareTwitter");

class StoredLoginsTest : public ::testing::Test {
protected:
    // Every byte the settings files hold, to look for a secret in.
    QByteArray storedFiles() const
    {
        QByteArray all;
        QDirIterator it(folders.root(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    platform::settings::TemporarySettingsFolders folders;
    platform::keychain::InMemoryKeychain keychain;
    StoredLogins logins{kService, &keychain};
};

TEST_F(StoredLoginsTest, KeepsTokensInTheKeyringAndOnlyAMarkerInTheStore)
{
    // The accented letter takes two bytes in UTF-8 and the last character three, so a narrower
    // text conversion on the way would show.
    const QString token = QStringLiteral("1234-tokén-\u4e2d");
    logins.setCryptedValue(QStringLiteral("oauth_token"), token);

    EXPECT_TRUE(keychain.contains(logins.keychainService(), QStringLiteral("oauth_token")));
    EXPECT_EQ(StoredLogins(kService, &keychain).getCryptedValue(QStringLiteral("oauth_token")), token);
    EXPECT_EQ(storedFiles().indexOf(token.toUtf8()), -1);
    EXPECT_EQ(logins.serviceKeys(), QStringList{QStringLiteral("oauth_token")});
    EXPECT_EQ(logins.getCryptedValue(QStringLiteral("screen_name")), QString());
}

TEST_F(StoredLoginsTest, AnOldStoredValueIsReadOnceMovedIntoTheKeyringAndErased)
{
    // Written straight into the store, since setCryptedValue would use the keychain and leave no
    // old form to read.
    ShareStore::open(kService)->setValue(
        QStringLiteral("token"), StoredLogins::encrypt(QStringLiteral("old-tok")));

    EXPECT_EQ(logins.getCryptedValue(QStringLiteral("token")), QStringLiteral("old-tok"));
    EXPECT_TRUE(keychain.contains(logins.keychainService(), QStringLiteral("token")));
    // The key may remain, but as a marker and no longer as a byte array, so the second read below
    // has to come from the keychain.
    EXPECT_NE(ShareStore::open(kService)->value(QStringLiteral("token")).type(), QVariant::ByteArray);
    EXPECT_EQ(storedFiles().indexOf(StoredLogins::encrypt(QStringLiteral("old-tok")).toBase64()), -1);
    EXPECT_EQ(logins.getCryptedValue(QStringLiteral("token")), QStringLiteral("old-tok"));
}

TEST_F(StoredLoginsTest, AnOldValueStaysWhereItIsWhenTheKeyringRefuses)
{
    ShareStore::open(kService)->setValue(
        QStringLiteral("token"), StoredLogins::encrypt(QStringLiteral("old-tok")));
    keychain.setFailure(QStringLiteral("locked"));

    EXPECT_EQ(logins.getCryptedValue(QStringLiteral("token")), QStringLiteral("old-tok"));
    // The old bytes may be erased only after the keychain has taken the value; otherwise a locked
    // keychain would lose the login.
    EXPECT_EQ(ShareStore::open(kService)->value(QStringLiteral("token")).toByteArray(),
        StoredLogins::encrypt(QStringLiteral("old-tok")));

    // A new value the keyring refuses is not kept anywhere.
    logins.setCryptedValue(QStringLiteral("user"), QStringLiteral("someone"));
    // Not even a marker may stay, as it would announce a value that nothing holds.
    EXPECT_FALSE(ShareStore::open(kService)->contains(QStringLiteral("user")));
}

TEST(StoredLoginsOldForm, ReadsWhatTheOldFormWrote)
{
    // Unscrambled, the stored form is Qt's compressed form: a big-endian
    // count of the UTF-8 bytes, then zlib.
    const QByteArray empty = StoredLogins::encrypt(QString());
    // The four bytes are the size field alone, with no zlib data behind it.
    EXPECT_EQ(empty.size(), 4);
    EXPECT_EQ(StoredLogins::decrypt(empty), QString());

    // The third text is eight characters long but reads back as three: reading stops at the first
    // zero character.
    const struct {
        QString value;
        QString readBack;
    } table[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("\u00e9t\u00e9 \u2603"), QStringLiteral("\u00e9t\u00e9 \u2603")},
        {QStringLiteral("cut") + QChar(0) + QStringLiteral("here"), QStringLiteral("cut")},
        {QString(300, QLatin1Char('x')) + QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz"),
            QString(300, QLatin1Char('x')) + QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz")},
    };
    for (const auto& row : table)
        EXPECT_EQ(StoredLogins::decrypt(StoredLogins::encrypt(row.value)), row.readBack);

    // The key restarts for every value: equal texts give equal bytes.
    EXPECT_EQ(StoredLogins::encrypt(QStringLiteral("same")), StoredLogins::encrypt(QStringLiteral("same")));
    // Bytes that do not decompress read as an empty text.
    EXPECT_EQ(StoredLogins::decrypt(QByteArray("\x01\x02\x03\x04\x05\x06\x07")), QString());
}

TEST(StoredLoginsOldForm, ADeclaredSizeBeyondAnyLoginValueIsRefusedBeforeItIsAllocated)
{
    // The old form with its size field rewritten: qUncompress would first
    // allocate what the field declares, up to about 2 GB. The scrambling is
    // a plain XOR, so the field changes by the XOR of the two sizes.
    const auto withDeclaredSize = [](quint32 size) {
        const quint32 change = size ^ 7u; // "old-tok" is 7 bytes
        QByteArray stored = StoredLogins::encrypt(QStringLiteral("old-tok"));
        // Highest byte first, as the field is big-endian. For a size of 1048576 the change is
        // 0x00100007, so the bytes 00 10 00 07 are applied and the declared 7 becomes 1048576; for
        // a size of 7 the change is 0 and the value stays as it was.
        for (int i = 0; i < 4; ++i)
            stored[i] = static_cast<char>(stored[i] ^ char(change >> (24 - 8 * i)));
        return stored;
    };
    // The limit itself, 1048576, is still accepted, and the next size up is refused. The last row
    // would be -1 as a signed 32-bit number, so a signed comparison with the limit alone would let
    // it pass.
    const struct {
        quint32 declared;
        QString readBack;
    } table[] = {
        {7, QStringLiteral("old-tok")},
        {1 << 20, QStringLiteral("old-tok")},
        {(1 << 20) + 1, QString()},
        {0x7fffffff, QString()},
        {0xffffffff, QString()},
    };
    for (const auto& row : table)
        EXPECT_EQ(StoredLogins::decrypt(withDeclaredSize(row.declared)), row.readBack) << row.declared;
}

TEST_F(StoredLoginsTest, KeepLoginFlagIsFalseUntilSet)
{
    EXPECT_FALSE(logins.keepLoginInfos());
    logins.setKeepLoginInfos(true);
    EXPECT_TRUE(StoredLogins(kService, &keychain).keepLoginInfos());
    EXPECT_EQ(logins.serviceKeys(), QStringList{ShareStore::kKeepLoginInfos});
}

TEST_F(StoredLoginsTest, SignOutKeepsOnlyTheHostKeys)
{
    {
        const std::unique_ptr<QSettings> store = ShareStore::open(kService);
        for (const QString& key : ShareStore::hostKeys())
            store->setValue(key, QStringLiteral("host"));
        // A plain value that is no login must go as well.
        store->setValue(QStringLiteral("lastMessage"), QStringLiteral("hello"));
    }
    logins.setKeepLoginInfos(true);
    logins.setCryptedValue(QStringLiteral("oauth_token"), QStringLiteral("t"));
    logins.setCryptedValue(QStringLiteral("oauth_token_secret"), QStringLiteral("s"));

    logins.signOut();

    EXPECT_TRUE(holdsOnlyHostKeys(kService));
    // Clearing the store alone would leave secrets in the keychain with no marker pointing to
    // them.
    EXPECT_EQ(keychain.count(), 0);
    EXPECT_TRUE(logins.serviceKeys().isEmpty());
}

} // namespace
