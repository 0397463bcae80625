#include "updater/UpdaterTools.h"

#include "testsupport/TempDir.h"
#include "testsupport/TestCertificate.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

using namespace updater;

namespace {

QString writeFile(const testsupport::TempDir& dir, const char* name, const QByteArray& content)
{
    const QString path = QString::fromStdString((dir / name).string());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

TEST(UpdaterTools, DigestsCoverTheWholeFileAndKeepItsState)
{
    testsupport::TempDir dir;
    const QByteArray content = QByteArray(3 * 1048576 + 17, 'z') + "tail";
    const QString path = writeFile(dir, "big.bin", content);
    const QString md5
        = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());

    QFile open(path);
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    open.seek(1000);
    EXPECT_EQ(md5Of(&open), md5);
    EXPECT_TRUE(open.isOpen());
    EXPECT_EQ(open.pos(), 1000);

    QFile closed(path);
    EXPECT_EQ(md5Of(&closed), md5);
    EXPECT_FALSE(closed.isOpen());
    EXPECT_EQ(md5Of(path + ".missing"), "NO_HASH");
    EXPECT_EQ(sha256Of(path),
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
}

TEST(UpdaterTools, SignaturesVerifyOnlyWithTheRightKeyAndContent)
{
    testsupport::TempDir dir;
    const auto key = testsupport::TestSigningKey::make();
    const QString path = writeFile(dir, "signed.bin", "signed content");
    EXPECT_TRUE(verifySignature(path, key.sign("signed content"), key.publicKeyPem));
    EXPECT_FALSE(verifySignature(path, key.sign("other content"), key.publicKeyPem));
    EXPECT_FALSE(
        verifySignature(path, key.sign("signed content"), testsupport::TestSigningKey::make().publicKeyPem));
    EXPECT_FALSE(verifySignature(path, "garbage", key.publicKeyPem));
    EXPECT_FALSE(verifySignature(path, key.sign("signed content"), "not a key"));
    EXPECT_FALSE(verifySignature(path + ".missing", key.sign("signed content"), key.publicKeyPem));
}

TEST(UpdaterTools, ComponentFileNamesFromUrls)
{
    const std::vector<std::pair<QString, QString>> cases
        = {{"https://h/files/Quillpad.pkg", "Quillpad.pkg"}, {"https://h/a%20b.xpak", "a b.xpak"},
            {"https://h/dir/skin-1_2+(x).xskn?query=1", "skin-1_2+(x).xskn"}, {"https://h/", ""},
            {"https://h/files/..", ""}, {"https://h/files/.", ""}, {"https://h/.profile", ""},
            {"https://h/a%5Cb", ""}, {"https://h/a%00b", ""}, {"https://h/a:b", ""},
            {"https://h/%C3%BC.xpak", ""}, {"plain-name.zip", "plain-name.zip"}};
    for (const auto& [url, name] : cases)
        EXPECT_EQ(safeComponentFileName(url), name) << url.toStdString();
}
