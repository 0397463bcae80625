// install-package: the helper installs only its own checked copy of a
// signed system package, through a stand-in for dpkg that writes down what
// it was given.

#include "AllUsersRootFixture.h"
#include "elevation/HelperProtocol.h"
#include "packages/TestKeys.h"
#include "veneer/ConfigBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace protocol = platform::elevation::protocol;

// The machine's update key, where the program's updater keeps it.
class MachineUpdaterSettings : public pb_utilities::ConfigBase {
public:
    // The group and the key name together form the address of the setting, so both must match what
    // the helper looks up in its own process; otherwise it would find no key and refuse every
    // package.
    MachineUpdaterSettings()
        : ConfigBase(true)
    {
        setGroup(QStringLiteral("Updater"));
    }
    static const pb_utilities::ConfigKey& key()
    {
        // Built once, on first use, and then shared, so set() and propertyMap() work with the same
        // key and default.
        static const pb_utilities::ConfigKey updatePublicKey{QStringLiteral("updatePublicKey"),
            pb_utilities::ConfigProperty(QString(), {QVariant(), QVariant()}, 1)};
        return updatePublicKey;
    }
    pb_utilities::PropertyMap propertyMap() const override { return {{key().first, key().second}}; }
};

// A missing file and an empty one both give an empty array, so tests that need to know whether a
// file is there ask QFileInfo instead.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SetUp() prepares a case that succeeds: a public key in the settings, a package, its matching
// signature and a script in place of dpkg. Each test then spoils one part, runs the helper, and
// reads its exit code and the files in work(). Those are "args" and "received", written by the
// script, and whatever leftovers() finds.
class SystemPackageTest : public elevationtest::AllUsersRootFixture {
protected:
    void SetUp() override
    {
        AllUsersRootFixture::SetUp();
        // Without a key, neither the setting nor the signature below could be made, so the test
        // stops here.
        ASSERT_TRUE(key);
        MachineUpdaterSettings().set(
            MachineUpdaterSettings::key(), QString::fromLatin1(packagetest::publicPem(key.get())));
        QDir().mkpath(work());
        // The script notes its first two arguments, keeps a copy of the file it was given, and
        // ends with the number found in "code". The copy is needed because the helper deletes its
        // own file before the test can look at it.
        writeFile(stubPath(),
            QString("#!/bin/sh\necho \"$1 $2\" > '%1/args'\ncp \"$2\" '%1/received'\nexit $(cat '%1/code')\n")
                .arg(work())
                .toUtf8(),
            0755);
        writeFile(work() + "/code", "0\n");
        qputenv("QP_SYSTEM_PACKAGE_INSTALLER", stubPath().toLocal8Bit());
        qputenv("TMPDIR", work().toLocal8Bit());
        writeFile(package(), content);
        // The signature covers exactly these bytes, so changing the package later makes it
        // invalid.
        writeFile(package() + ".sig", packagetest::sign(key.get(), content));
    }
    void TearDown() override
    {
        // The variables belong to the whole test process and would otherwise reach the helper runs
        // of other tests.
        qunsetenv("QP_SYSTEM_PACKAGE_INSTALLER");
        qunsetenv("TMPDIR");
        MachineUpdaterSettings().resetToFactoryDefaults();
        AllUsersRootFixture::TearDown();
    }

    QString work() const { return user() + "/work"; }
    QString stubPath() const { return work() + "/dpkg-stand-in"; }
    QString package() const { return user() + "/quillpad_1.2.3_amd64.pkg"; }
    elevationtest::HelperRun install(const QString& signature)
    {
        return runHelper({protocol::kInstallPackage, package(), signature});
    }
    // Matches the names the helper gives its temporary items. An empty list after a run means that
    // it cleaned up.
    QStringList leftovers() const { return QDir(work()).entryList({"quillpad-package-*"}, QDir::AllEntries); }

    packagetest::Key key = packagetest::makeKey();
    const QByteArray content = QByteArray("!<arch>\ndebian-binary   ...a Debian package...");
};

TEST_F(SystemPackageTest, InstallsItsOwnCheckedCopyAndRemovesIt)
{
    const elevationtest::HelperRun run = install(package() + ".sig");
    ASSERT_EQ(run.exitCode, protocol::kExitDone) << run.error.toStdString();
    EXPECT_EQ(read(work() + "/received"), content);
    const QString args = QString::fromUtf8(read(work() + "/args")).trimmed();
    // For example "-i /some/folder/copy": mid(3) below cuts off the "-i " and leaves the path that
    // was installed from.
    EXPECT_TRUE(args.startsWith("-i ")) << args.toStdString();
    // Never the caller's file, always the helper's copy, which is gone now.
    EXPECT_FALSE(args.contains(package()));
    EXPECT_FALSE(QFileInfo::exists(args.mid(3)));
    EXPECT_TRUE(leftovers().isEmpty());
}

// A refusal has to come before the installer is started. The script writes "received" whenever it
// is given a file, so the absence of that file shows that it did not run.
TEST_F(SystemPackageTest, RefusesWhatDoesNotVerifyAndRunsNothing)
{
    const packagetest::Key other = packagetest::makeKey();
    // A sound signature over the right bytes, but made with a key that the machine does not know.
    writeFile(user() + "/other.sig", packagetest::sign(other.get(), content));
    writeFile(user() + "/empty.sig", QByteArray());
    // The link leads to the valid signature, so it is refused for being a link and not for its
    // content.
    QFile::link(package() + ".sig", user() + "/linked.sig");
    const struct {
        const char* name;
        QString signature;
    } cases[] = {
        {"signed by another key", user() + "/other.sig"},
        {"empty signature", user() + "/empty.sig"},
        {"signature through a link", user() + "/linked.sig"},
        {"missing signature", user() + "/none.sig"},
    };
    for (const auto& c : cases) {
        const elevationtest::HelperRun run = install(c.signature);
        EXPECT_EQ(run.exitCode, protocol::kExitRefused) << c.name << ": " << run.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(work() + "/received")) << c.name;
        EXPECT_TRUE(leftovers().isEmpty()) << c.name;
    }
    // A package changed after it was signed.
    writeFile(package(), content + "tampered");
    // The signature from SetUp() still belongs to the old content, and the added word is enough to
    // break it.
    EXPECT_EQ(install(package() + ".sig").exitCode, protocol::kExitRefused);
    EXPECT_FALSE(QFileInfo::exists(work() + "/received"));
    // No update key on the machine: nothing can be verified, nothing installed.
    writeFile(package(), content);
    // The package was put back to its signed content first, so the missing key is the only thing
    // left that can cause the refusal.
    MachineUpdaterSettings().set(MachineUpdaterSettings::key(), QString());
    EXPECT_EQ(install(package() + ".sig").exitCode, protocol::kExitRefused);
    EXPECT_FALSE(QFileInfo::exists(work() + "/received"));
}

// A FIFO named as the package or its signature once held the helper up, as
// root, waiting for a writer, with its private folder left behind.
TEST_F(SystemPackageTest, AFifoInPlaceOfAFileIsRefusedAtOnce)
{
    const QString fifo = user() + "/waiting.fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The FIFO stands once for the package and once for the signature, with the other file valid
    // each time, so both have to be checked.
    for (const QStringList& arguments : {QStringList{protocol::kInstallPackage, fifo, package() + ".sig"},
             QStringList{protocol::kInstallPackage, package(), fifo}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // Nobody here opens the FIFO for writing, and a plain open for reading would wait for that
        // without end. That the run returns at all is part of the test.
        const elevationtest::HelperRun run = runHelper(arguments);
        EXPECT_EQ(run.exitCode, protocol::kExitRefused) << run.error.toStdString();
        EXPECT_TRUE(run.error.contains("is not a regular file")) << run.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(work() + "/received"));
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

// The package verifies and the installer does run, but it ends with 1. That has to be kExitFailed,
// so that a caller can tell it from a package that was refused.
TEST_F(SystemPackageTest, AFailedInstallationIsAFailure)
{
    writeFile(work() + "/code", "1\n");
    const elevationtest::HelperRun run = install(package() + ".sig");
    EXPECT_EQ(run.exitCode, protocol::kExitFailed);
    EXPECT_TRUE(run.error.contains("ended with code 1")) << run.error.toStdString();
    // The private copy has to go after a failed installation too, not only after a successful one.
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
