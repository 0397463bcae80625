#include "controller/PackageRequests.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

namespace {

// A later start's "show" brings the main window up; a package only passes
// as an existing file named by its absolute path, and a message or a file
// refused asks for nothing.
TEST(PackageRequestsTest, OnlyCheckedRequestsReachTheWindowOrTheInstaller)
{
    testsupport::TempDir dir{"qp-packagerequests"};
    const QString package = QString::fromStdString((dir / "tools.xpak").string());
    const QString skin = QString::fromStdString((dir / "night.xskn").string());
    for (const QString& path : {package, skin}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04");
    }
    QWidget mainWindow;
    shell::PackageRequests requests(&mainWindow);
    QStringList asked;
    QObject::connect(&requests, &shell::PackageRequests::installXpak,
        [&](const QString& path) { asked.append(QStringLiteral("xpak ") + path); });
    QObject::connect(&requests, &shell::PackageRequests::installXskn,
        [&](const QString& path) { asked.append(QStringLiteral("xskn ") + path); });

    for (const QString& refused : {QStringLiteral("tools.xpak"), QStringLiteral("Show"),
             package + QStringLiteral("x"), QStringLiteral("/tmp/missing.xskn")}) {
        requests.messageAvailable(refused);
        requests.fileOpen(refused);
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(mainWindow.isVisible());

    requests.messageAvailable(QStringLiteral("show"));
    EXPECT_TRUE(mainWindow.isVisible());
    requests.messageAvailable(package);
    requests.fileOpen(skin);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("xpak ") + package, QStringLiteral("xskn ") + skin}));

    // Without a main window a "show" does nothing.
    shell::PackageRequests windowless(nullptr);
    windowless.messageAvailable(QStringLiteral("show"));
}

} // namespace
