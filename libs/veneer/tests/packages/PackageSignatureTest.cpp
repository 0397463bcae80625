// Signed packages: a key pair made for the test, the public key in the
// machine settings, detached signatures beside the packages.

#include "veneer/packages/ModuleTools.h"

#include "ModulePackage.h"
#include "SettingsFixture.h"
#include "TestKeys.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigGlobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

using packagetest::Key;
using packagetest::makeKey;
using packagetest::publicPem;
using packagetest::sign;

// An unreadable file and an empty one both give an empty array, so callers cannot tell them apart.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

class PackageSignatureTest : public SettingsFixture {
protected:
    QString file(const char* name) const { return QString::fromStdString((m_dir / name).string()); }
    testsupport::TempDir m_dir{"qp-signature"};
};

TEST_F(PackageSignatureTest, WithAKeyConfiguredOnlyAPackageWhoseSignatureVerifiesIsAccepted)
{
    const Key key = makeKey();
    const Key other = makeKey();
    ASSERT_TRUE(key && other);
    const QString package = file("m.xpak");
    packagetest::writeModulePackage(package, "m", packagetest::validElements("m"));
    const QByteArray content = contentOf(package);
    // The signature covers the bytes of the whole package file, so the package must not be written
    // again after this point.
    const QByteArray good = sign(key.get(), content);
    QByteArray flipped = good;
    // Flips one bit in the middle and keeps the length, so the signature has to be refused for its
    // value, not for its size.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x01);

    // An empty setting turns the check off, and even an unsigned package is accepted. Once the
    // setting holds text, a good signature is required: text that cannot be read as a key refuses
    // the package instead of counting as no key. The optional keeps a missing signature file apart
    // from an existing but empty one.
    const struct {
        const char* name;
        QByteArray keyPem; // empty: no key configured
        std::optional<QByteArray> signature; // none: no signature file
        bool accepted;
    } cases[] = {
        {"no key, no signature", {}, std::nullopt, true},
        {"no key, a signature", {}, good, true},
        {"key, no signature", publicPem(key.get()), std::nullopt, false},
        {"key, good signature", publicPem(key.get()), good, true},
        {"key, damaged signature", publicPem(key.get()), flipped, false},
        {"key, empty signature", publicPem(key.get()), QByteArray(), false},
        {"other key", publicPem(other.get()), good, false},
        {"signature of other content", publicPem(key.get()), sign(key.get(), content + "x"), false},
        {"setting without a key", QByteArray("-----BEGIN PUBLIC KEY-----\nnot a key\n"), good, false},
    };
    for (const auto& c : cases) {
        pb_utilities::ConfigGlobal().set(configGlobal::packagePublicKey, QString::fromLatin1(c.keyPem));
        // The rows share one signature path, so a file left by the row before would spoil the
        // cases that need none.
        QFile::remove(ModuleTools::signaturePathOf(package));
        if (c.signature)
            write(ModuleTools::signaturePathOf(package), *c.signature);
        EXPECT_EQ(ModuleTools::checkPackageSignature(package), c.accepted) << c.name;
    }
}

TEST_F(PackageSignatureTest, ARefusedPackageIsNotInstalled)
{
    const Key key = makeKey();
    pb_utilities::ConfigGlobal().set(
        configGlobal::packagePublicKey, QString::fromLatin1(publicPem(key.get())));
    const QString package = file("m.xpak");
    packagetest::writeModulePackage(package, "m", packagetest::validElements("m"));
    const QString user
        = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->extensionsDir(
            pb_utilities::Paths::EScope_User);
    // Cleared first, so that the existence checks below speak of this installation alone.
    QDir(user).removeRecursively();

    // A refusal must come before anything is unpacked into the user's extensions folder, as the
    // next check confirms.
    EXPECT_EQ(ModuleTools::installModule(package, false, false), ModuleTools::EResult_SignatureRefused);
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/m")));

    // The package is unchanged and just the signature file is new, so the signature alone turns
    // the refusal into an installation.
    write(ModuleTools::signaturePathOf(package), sign(key.get(), contentOf(package)));
    EXPECT_EQ(ModuleTools::installModule(package, false, false), ModuleTools::EResult_Installed);
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/m/description.xml")));
    // Removes the installed module, so that later tests in the same run do not find it.
    QDir(user).removeRecursively();
}

} // namespace
