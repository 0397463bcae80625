// A damaged extension package handed to a later start of the program: its
// description nests far too deep to read. The running program refuses it,
// says so in its window and keeps running, and nothing of the package stays
// in the cache's temporary folder.

#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "ZipFixture.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "shell/mainwindow/MainWindow.h"
#include "testsupport/TestOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

using namespace endtoend;

// The package folders the package tools left in the cache's temporary folder.
QStringList packageScratchFolders()
{
    const QString temp = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    return QDir(temp).entryList(
        {QStringLiteral("package-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A package of a few hundred bytes whose description.xml nests 30,000
// elements: deflated, the repeated tags take almost nothing.
std::string writeDeepPackage(const QString& folder)
{
    constexpr int kDepth = 30000;
    std::string description = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<description>";
    for (int i = 0; i < kDepth; ++i)
        description += "<a>";
    for (int i = 0; i < kDepth; ++i)
        description += "</a>";
    description += "</description>\n";
    const std::string path = QDir(folder).filePath(QStringLiteral("Deep.xpak")).toStdString();
    writeZipFixture(path, {{"description.xml", description}});
    return path;
}

using DamagedPackageEndToEnd = ProgramTest;

} // namespace

TEST_F(DamagedPackageEndToEnd, APackageNestingTooDeepIsRefusedInTheWindowAndTheProgramKeepsRunning)
{
    // Ready to scan first, so that no message of the connection replaces the one looked for.
    ASSERT_NO_FATAL_FAILURE(startReady());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString package = QString::fromStdString(writeDeepPackage(folder.path()));
    std::cout << "the deep package: " << QFileInfo(package).size() << " bytes\n";
    const QStringList scratchBefore = packageScratchFolders();

    // A later start hands the package over and ends.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(QP_QUILLPAD_PROGRAM), {package});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(pump([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    const QString said = QStringLiteral(
        "The extension Deep.xpak could not be installed. Download it again and open it once more.");
    EXPECT_TRUE(pump([&] { return m_run->stripText().contains(said); })) << m_run->stripText().toStdString();
    EXPECT_TRUE(m_window->isVisible());
    const auto picture = testsupport::testOutputFolder("DamagedPackageEndToEnd") / "damaged-package.png";
    EXPECT_TRUE(m_window->grab().save(QString::fromStdString(picture.string()))) << picture;
    EXPECT_EQ(packageScratchFolders(), scratchBefore);

    // Still running: it quits from its menu as usual.
    EXPECT_EQ(m_run->quit(), 0);
    m_window = nullptr;
}
