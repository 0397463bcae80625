/*
 * Checks how the in-memory keychain stores, separates and refuses items, how nested scopes swap
 * the process keychain, and what the desktop keychain reports when no keyring answers. The last
 * test relies on the main function of the test program, which points the session bus at a socket
 * that does not exist before any test runs.
 */
#include "keychain/Keychain.h"
#include "keychain/DesktopKeychain.h"
#include "keychain/InMemoryKeychain.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace platform::keychain;

namespace {
const QString kService = QStringLiteral("Velmor/Quillpad.Settings");
const QString kKey = QStringLiteral("Ui/proxyPassword");
} // namespace

TEST(InMemoryKeychain, KeepsItemsApartByServiceAndKey)
{
    InMemoryKeychain keychain;
    EXPECT_EQ(keychain.read(kService, kKey).status, Result::EStatus_NotFound);
    ASSERT_TRUE(keychain.write(kService, kKey, QStringLiteral("s3cret")).ok());
    ASSERT_TRUE(
        keychain.write(QStringLiteral("Velmor/PebbleCord.Settings"), kKey, QStringLiteral("other")).ok());

    const Result read = keychain.read(kService, kKey);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.secret, QStringLiteral("s3cret"));
    EXPECT_EQ(keychain.read(kService, QStringLiteral("Ui/other")).status, Result::EStatus_NotFound);
    // Both items share one key and differ in service only; the failed lookups above added nothing.
    EXPECT_EQ(keychain.count(), 2);

    EXPECT_TRUE(keychain.remove(kService, kKey).ok());
    // The first removal took the item, so the second has nothing left to remove.
    EXPECT_EQ(keychain.remove(kService, kKey).status, Result::EStatus_NotFound);
    EXPECT_FALSE(keychain.contains(kService, kKey));
}

TEST(InMemoryKeychain, AFailingKeychainRefusesEveryRequestAndKeepsItsItems)
{
    InMemoryKeychain keychain;
    ASSERT_TRUE(keychain.write(kService, kKey, QStringLiteral("kept")).ok());
    keychain.setFailure(QStringLiteral("The keyring is locked."));

    // All three requests run, in this order, while the list is built, before the first result is
    // checked.
    for (const Result& result : {keychain.read(kService, kKey),
             keychain.write(kService, kKey, QStringLiteral("new")), keychain.remove(kService, kKey)}) {
        EXPECT_TRUE(result.failed());
        EXPECT_EQ(result.error, QStringLiteral("The keyring is locked."));
    }
    keychain.setFailure(QString());
    // Still the old value: the refused write did not replace it with "new", and the refused remove
    // did not delete it.
    EXPECT_EQ(keychain.read(kService, kKey).secret, QStringLiteral("kept"));
}

TEST(ScopedKeychain, ReplacesTheProcessKeychainWhileItLives)
{
    Keychain& desktop = processKeychain();
    // With no scope alive the process keychain must be the desktop one. The test only looks at its
    // type and address and sends it no request.
    EXPECT_NE(dynamic_cast<DesktopKeychain*>(&desktop), nullptr);
    InMemoryKeychain outer;
    InMemoryKeychain inner;
    {
        ScopedKeychain useOuter(outer);
        EXPECT_EQ(&processKeychain(), &outer);
        {
            ScopedKeychain useInner(inner);
            EXPECT_EQ(&processKeychain(), &inner);
        }
        EXPECT_EQ(&processKeychain(), &outer);
    }
    // Leaving the outer scope restores the very same object, not just another desktop keychain.
    EXPECT_EQ(&processKeychain(), &desktop);
}

// No session bus, hence no keyring: the desktop keychain must report every
// request as failed, never as done (nor keep the secret anywhere else).
TEST(DesktopKeychain, WithoutAKeyringEveryRequestFails)
{
    // The timeout is only an upper bound; a job that fails sooner ends the wait at once.
    DesktopKeychain keychain(std::chrono::seconds(20));
    const Result write = keychain.write(kService, kKey, QStringLiteral("s3cret"));
    EXPECT_TRUE(write.failed());
    EXPECT_FALSE(write.error.isEmpty());
    EXPECT_FALSE(keychain.read(kService, kKey).ok());
    EXPECT_FALSE(keychain.remove(kService, kKey).ok());
}
