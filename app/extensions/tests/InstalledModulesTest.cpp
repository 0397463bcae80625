// The fixture modules as `cmake --install` lays them out with the program
// (the layout the Debian package carries), found by the same discovery as
// any other module.

#include "extensions/ModuleToolsPackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginManager.h"
#include "extensions/PluginMetaInfo.h"

#include "support/ExtensionFolders.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

// Runs the real install step into a staging folder, checks the folders and files it lays down, and
// then lets a PluginManager discover and load them from there.
TEST(InstalledModules, TheInstallationPutsEachModuleFolderBesideTheProgramsLibrariesWhereDiscoveryFindsIt)
{
    ExtensionFolders folders;
    const QString staging = QDir(folders.root()).filePath(QStringLiteral("staging"));
    QProcess install;
    // Merged so that the message of a failed exit code check shows the errors along with the
    // normal output.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(QP_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(QP_BINARY_DIR), QStringLiteral("--prefix"), staging,
            QStringLiteral("--component"), QStringLiteral("extension_fixtures")});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QDir installed(staging + QStringLiteral("/" QP_INSTALL_EXTENSIONSDIR));
    EXPECT_EQ(installed.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{"Broken", "Notes", "Worker"}));
    EXPECT_EQ(QDir(installed.filePath(QStringLiteral("Notes"))).entryList(QDir::Files, QDir::Name),
        (QStringList{"description.xml", "libfixture_notes.so", "notes.png"}));

    // The registry finds the program's folders from the program's own, which
    // the program makes its current folder.
    const QString before = QDir::currentPath();
    // setCurrent fails on a folder that does not exist, and only the fixtures component was
    // installed, so the folder is made here.
    ASSERT_TRUE(QDir().mkpath(staging + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir::setCurrent(staging + QStringLiteral("/bin")));
    // The paths have to be computed again while the staged bin folder is current. Going back first
    // would make them start from the wrong folder. The current folder belongs to the whole
    // process, hence the return right afterwards.
    pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
    QDir::setCurrent(before);
    PluginManager manager(std::make_shared<ModuleToolsPackageTools>());
    EXPECT_EQ(manager.getDirPackagedPlugins().absolutePath(), installed.absolutePath());
    manager.parseModules();
    for (const char* id : {"Notes", "Worker"}) {
        PluginController* controller = manager.findController(QString::fromLatin1(id));
        ASSERT_NE(controller, nullptr) << id;
        EXPECT_NE(controller->getPluginInstance(), nullptr) << id;
    }
    // Broken is discovered like the others but cannot be brought up, so it ends in the failed list
    // and does not stop Notes and Worker.
    ASSERT_EQ(manager.getFailedModules().size(), 1);
    EXPECT_EQ(manager.getFailedModules().first()->getId(), QStringLiteral("Broken"));
    // The icon the description names lies in the module folder.
    EXPECT_FALSE(QImage(manager.getMetaInfo(QStringLiteral("Notes"))->getIconPath()).isNull());
}

TEST(InstalledModules, TheBuiltPackageOfAModuleHoldsItsFolder)
{
    ExtensionFolders folders;
    ModuleToolsPackageTools tools;
    EXPECT_EQ(tools.moduleID(QStringLiteral(QP_FIXTURE_NOTES_XPAK)), QStringLiteral("Notes"));
    EXPECT_FALSE(tools.moduleFolderGlobal(QStringLiteral(QP_FIXTURE_NOTES_XPAK)));
    // A return of 0 means success. The package is not marked global, so its folder is expected
    // below the user's modules.
    EXPECT_EQ(tools.installModule(QStringLiteral(QP_FIXTURE_NOTES_XPAK), false, false), 0);
    EXPECT_TRUE(
        QFileInfo::exists(folders.user.absoluteFilePath(QStringLiteral("Notes/libfixture_notes.so"))));
}
