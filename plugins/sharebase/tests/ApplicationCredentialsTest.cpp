/*
 * Checks how the key, secret and extra are read back from an enciphered token.res below the user's
 * extensions folder. block() makes the 64-byte pieces, writeFile() joins the folder and the
 * content, and the tests then ask one credentials object that was made before the file existed.
 * Files are rewritten between calls, so the expectations hold only if a getter reads the file as
 * it is now.
 */
#include "sharebase/ApplicationCredentials.h"

#include "framework/GenericLazySingleton.h"
#include "settings/TemporarySettingsFolders.h"
#include "sharebase/BlowFish.h"
#include "sharebase/PathsPool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

const QString kService = QStringLiteral("ShareFlickr");

QString userExtensions()
{
    // The pool is shared by the whole process while each test has its own settings folders, so it
    // is set up again on every call before the path is taken.
    auto* paths = Utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
    paths->reInit();
    return paths->extensionsDir(pb_utilities::Paths::EScope_User);
}

// A 64-byte block as the credentials files carry it.
QByteArray block(const QString& text)
{
    QString padded = text;
    // "app-key" has 7 characters, so it gets a blank and 56 hash signs: 7 + 1 + 56 = 64. A text of
    // 64 is left without a blank.
    if (padded.size() < 64)
        padded += QLatin1Char(' ') + QString(63 - padded.size(), QLatin1Char('#'));
    QByteArray enciphered;
    Utilities::CBlowFishUtil::encrypt(padded, ApplicationCredentials::seed(), 64, enciphered);
    return enciphered;
}

class ApplicationCredentialsTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the path still lies in the temporary folders.
    void TearDown() override { QDir(userExtensions()).removeRecursively(); }

    void writeFile(const QString& folder, const QByteArray& content)
    {
        const QString dir = userExtensions() + QLatin1Char('/') + folder;
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile file(dir + QStringLiteral("/token.res"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    platform::settings::TemporarySettingsFolders folders;
    ApplicationCredentials credentials{kService};
};

TEST_F(ApplicationCredentialsTest, ReadsKeySecretAndExtraByTheFileLength)
{
    writeFile(kService, block("app-key") + block("app-secret"));
    EXPECT_EQ(credentials.getTokenKey(), QStringLiteral("app-key"));
    EXPECT_EQ(credentials.getTokenSecret(), QStringLiteral("app-secret"));
    EXPECT_EQ(credentials.getTokenExtra(), QString()) << "128 bytes have no extra block";

    writeFile(kService, block("k") + block("s") + block("extra"));
    EXPECT_EQ(credentials.getTokenExtra(), QStringLiteral("extra"));

    // 96 bytes: the secret block is the file's last 64 bytes.
    const QByteArray key = block("k");
    const QByteArray tail = block("tail");
    // 32 + 64 = 96, so the secret starts at byte 32 and not at byte 64.
    writeFile(kService, key.left(32) + tail);
    EXPECT_EQ(credentials.getTokenSecret(), QStringLiteral("tail"));

    // A block without a blank is the whole credential.
    const QString whole(64, QLatin1Char('w'));
    writeFile(kService, block(whole) + block("s"));
    EXPECT_EQ(credentials.getTokenKey(), whole);
}

TEST_F(ApplicationCredentialsTest, AFileOfABadLengthOrNoFileGivesEmptyCredentials)
{
    EXPECT_EQ(credentials.getTokenKey(), QString());
    EXPECT_EQ(credentials.getTokenSecret(), QString());

    // 100 is 64 + 36: the first block is whole, yet the key stays empty too.
    writeFile(kService, (block("app-key") + block("app-secret")).left(100));
    EXPECT_EQ(credentials.getTokenKey(), QString()) << "36 bytes of the second block are no whole blocks";
    EXPECT_EQ(credentials.getTokenSecret(), QString());
    EXPECT_EQ(credentials.getTokenExtra(), QString());

    writeFile(kService, QByteArray());
    EXPECT_EQ(credentials.getTokenKey(), QString());
}

TEST_F(ApplicationCredentialsTest, FallsBackToTheSkinNamedFolder)
{
    writeFile(QStringLiteral("def-") + kService, block("skin-key") + block("skin-secret"));
    EXPECT_EQ(credentials.getTokenKey(), QStringLiteral("skin-key"));
    // The "def-" folder is still there; the service's own folder wins.
    writeFile(kService, block("own-key") + block("own-secret"));
    EXPECT_EQ(credentials.getTokenKey(), QStringLiteral("own-key"));
}

} // namespace
