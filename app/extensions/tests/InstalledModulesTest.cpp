// The fixture modules as `cmake --install` lays them out for all users (the
// layout the Debian package carries), found by the same discovery as any
// other module.

#include "extensions/ModuleToolsPackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginManager.h"
#include "extensions/PluginMetaInfo.h"

#include "support/ExtensionFolders.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

TEST(InstalledModules, TheInstallationPutsEachModuleFolderIntoTheAllUsersLayoutWhereDiscoveryFindsIt)
{
    ExtensionFolders folders;
    const QString staging = QDir(folders.root()).filePath(QStringLiteral("staging"));
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), staging);
    install.setProcessEnvironment(environment);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(QP_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(QP_BINARY_DIR), QStringLiteral("--component"),
            QStringLiteral("extension_fixtures")});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QString root = staging + QStringLiteral(QP_ALL_USERS_ROOT_BUILT);
    const QDir installed(root + QStringLiteral("/Quillpad/extensions"));
    EXPECT_EQ(installed.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
        (QStringList{"Broken", "Notes", "Worker"}));
    EXPECT_EQ(QDir(installed.filePath(QStringLiteral("Notes"))).entryList(QDir::Files, QDir::Name),
        (QStringList{"description.xml", "libfixture_notes.so", "notes.png"}));

    setenv("QP_ALL_USERS_ROOT", QFile::encodeName(root).constData(), 1);
    pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
    PluginManager manager(std::make_shared<ModuleToolsPackageTools>());
    EXPECT_EQ(manager.getDirAllUserPlugins().absolutePath(), installed.absolutePath());
    manager.parseModules();
    for (const char* id : {"Notes", "Worker"}) {
        PluginController* controller = manager.findController(QString::fromLatin1(id));
        ASSERT_NE(controller, nullptr) << id;
        EXPECT_NE(controller->getPluginInstance(), nullptr) << id;
    }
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
    EXPECT_EQ(tools.installModule(QStringLiteral(QP_FIXTURE_NOTES_XPAK), false, false), 0);
    EXPECT_TRUE(
        QFileInfo::exists(folders.user.absoluteFilePath(QStringLiteral("Notes/libfixture_notes.so"))));
}
