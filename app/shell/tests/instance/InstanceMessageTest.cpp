#include "shell/instance/InstanceMessage.h"
#include "shell/instance/PackageQueue.h"

#include "testsupport/RecordingAppender.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using shell::InstanceRequest;

namespace {

QString touch(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("PK");
    return path;
}

} // namespace

TEST(InstanceMessage, OnlyShowAndExistingPackageFilesAreTaken)
{
    testsupport::TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    const QString xpak = touch(root + QStringLiteral("/Share.xpak"));
    const QString xskn = touch(root + QStringLiteral("/Night.xskn"));
    touch(root + QStringLiteral("/notes.txt"));
    touch(root + QStringLiteral("/Upper.XPAK"));
    QDir(root).mkdir(QStringLiteral("folder.xpak"));
    ASSERT_EQ(
        ::symlink(xpak.toUtf8().constData(), (root + QStringLiteral("/link.xpak")).toUtf8().constData()), 0);

    const struct {
        QString message;
        InstanceRequest::EKind kind;
    } cases[] = {
        {QStringLiteral("show"), InstanceRequest::EKind_Show},
        {xpak, InstanceRequest::EKind_ExtensionPackage},
        {xskn, InstanceRequest::EKind_SkinPackage},
        {root + QStringLiteral("/link.xpak"), InstanceRequest::EKind_ExtensionPackage},
        {QStringLiteral("Show"), InstanceRequest::EKind_Refused},
        {QStringLiteral("show "), InstanceRequest::EKind_Refused},
        {QString(), InstanceRequest::EKind_Refused},
        {root + QStringLiteral("/missing.xpak"), InstanceRequest::EKind_Refused},
        {root + QStringLiteral("/folder.xpak"), InstanceRequest::EKind_Refused},
        {root + QStringLiteral("/notes.txt"), InstanceRequest::EKind_Refused},
        {root + QStringLiteral("/Upper.XPAK"), InstanceRequest::EKind_Refused},
        {xpak + QStringLiteral(".txt"), InstanceRequest::EKind_Refused},
        {QStringLiteral("Share.xpak"), InstanceRequest::EKind_Refused}, // relative
        {QStringLiteral("/etc/passwd"), InstanceRequest::EKind_Refused},
    };
    for (const auto& c : cases) {
        const InstanceRequest request = shell::classifyInstanceMessage(c.message);
        EXPECT_EQ(request.kind, c.kind) << c.message.toStdString();
        if (c.kind == InstanceRequest::EKind_Refused) {
            EXPECT_FALSE(request.reason.isEmpty()) << c.message.toStdString();
        }
    }
}

TEST(PackageQueue, CheckedPackagesWaitForTheUserAndTheLogSaysSo)
{
    testsupport::TempDir dir;
    const QString root = QString::fromStdString(dir.path().string());
    const QString a = touch(root + QStringLiteral("/A.xpak"));
    const QString b = touch(root + QStringLiteral("/B.xskn"));
    testsupport::RecordedLogger log("Ui.Demo.Packages");

    shell::PackageQueue queue;
    queue.installXpaksDuringSplashScreen(QString()); // nothing named
    queue.installXpaksDuringSplashScreen(a);
    queue.packageReceived(root + QStringLiteral("/missing.xpak"));
    queue.packageReceived(b);
    queue.packageReceived(a); // once is enough

    EXPECT_EQ(queue.pending(), (QStringList{a, b}));
    EXPECT_TRUE(log.contains("waiting for the user to confirm its installation"));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings().front().find("Refused package"), std::string::npos);
}
