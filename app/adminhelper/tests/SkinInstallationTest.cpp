// Skin packages installed through the administrator helper, run without
// elevation into a temporary all-users root: the skin, its setting and the
// active skin link, and the reload that mounts it.

#include "AllUsersRootFixture.h"
#include "packages/TestKeys.h"
#include "skins/SkinFolder.h"

#include "elevation/PkexecCommands.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/packages/ModuleTools.h"
#include "veneer/skins/SkinManager.h"
#include "veneer/skins/StyleMaster.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

namespace {

using elevationtest::AllUsersRootFixture;
using skintest::writeSkinPackage;

// SkinManager, ModuleTools and the paths pool are shared by the whole process, so the fixture
// points them at the temporary root before each test and puts them back afterwards. A test writes
// a skin package, installs it through SkinManager, and then looks at the setting, the link and the
// installed files.
class SkinInstallationTest : public AllUsersRootFixture {
protected:
    void SetUp() override
    {
        AllUsersRootFixture::SetUp();
        // The pool is set up again only after the base fixture has prepared its folders, so that
        // it takes up the temporary paths.
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
        // DirectCommands starts the helper without pkexec, so no dialog is needed.
        ModuleTools::setElevatedCommands(
            std::make_shared<platform::elevation::DirectCommands>(QStringLiteral(QP_ADMIN_HELPER)));
    }
    void TearDown() override
    {
        // The commands are process-wide and would otherwise stay in force for later tests.
        ModuleTools::setElevatedCommands(nullptr);
        SkinManager::instance()->initSkin(true);
        AllUsersRootFixture::TearDown();
        // This has to follow the base TearDown, so that the pool works out its paths from the
        // restored surroundings.
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
    }
    QString package(const QString& name) const { return user() + QLatin1Char('/') + name; }
};

TEST_F(SkinInstallationTest, AnInstalledSkinPackageIsMountedAndTheInterfaceIsToldToReload)
{
    // The file is called ocean.xskn, but its top folder and its id are both "Ocean". The checks
    // below expect "Ocean" for the setting, the link and the installed folder, so the name does
    // not come from the file.
    writeSkinPackage(package(QStringLiteral("ocean.xskn")), "Ocean",
        "<id>Ocean</id><api_version>2.0</api_version><window_title>Ocean Scan</window_title>",
        QStringLiteral("QToolBar { background: #0060a0; }"), user());
    SkinManager* manager = SkinManager::instance();
    // The spy must be connected before the installation, or a reload announced early could be
    // missed.
    QSignalSpy reloads(manager, &SkinManager::reinitUi);

    ASSERT_TRUE(manager->installSkin(package(QStringLiteral("ocean.xskn"))));
    // wait() runs the event loop and returns true only for a signal that arrives while it is
    // waiting, so the reload has to come after installSkin() has returned. Ten seconds is the
    // upper limit, not a fixed delay.
    ASSERT_TRUE(reloads.wait(10000));
    EXPECT_EQ(manager->skinId(), QStringLiteral("Ocean"));
    EXPECT_EQ(manager->windowTitle(), QStringLiteral("Ocean Scan"));
    EXPECT_EQ(StyleMaster::getStyleSheet(), QStringLiteral("QToolBar { background: #0060a0; }"));
    EXPECT_EQ(manager->getSkinFailedToLoad(), nullptr);
    EXPECT_EQ(pb_utilities::ConfigGlobal().skinName(), QStringLiteral("Ocean"));
    // The setting and the link are two separate records of the active skin, and both must name the
    // new one.
    EXPECT_EQ(
        QFileInfo(activeSkinLink()).symLinkTarget(), QDir::cleanPath(skins() + QStringLiteral("/Ocean")));
    EXPECT_TRUE(QFileInfo::exists(skins() + QStringLiteral("/Ocean/skin.pack")));
}

TEST_F(SkinInstallationTest, PackagesWithoutTheirTopFolderOrOfAnotherInterfaceAreRefusedBeforeAnyoneIsAsked)
{
    // A pkexec that notes every call: a refused package never reaches it.
    const QString asked = user() + QStringLiteral("/asked");
    const QString pkexec = user() + QStringLiteral("/pkexec");
    writeFile(
        pkexec, QStringLiteral("#!/bin/sh\necho asked >> '%1'\nexec \"$@\"\n").arg(asked).toUtf8(), 0755);
    // Replaces the direct commands from SetUp() for this test; TearDown() clears whichever are
    // set.
    ModuleTools::setElevatedCommands(
        std::make_shared<platform::elevation::PkexecCommands>(pkexec, QStringLiteral(QP_ADMIN_HELPER)));

    // An empty top folder name puts the skin's files at the root of the package.
    writeSkinPackage(package(QStringLiteral("Flat.xskn")), "", "<id>Flat</id><api_version>2.0</api_version>",
        QString(), user());
    // The folder and the id agree here, so the interface version 3.0 is the only reason to refuse.
    // In the next package the version is fine, but the folder is "Other" and the id is "Named".
    writeSkinPackage(package(QStringLiteral("future.xskn")), "Future",
        "<id>Future</id><api_version>3.0</api_version>", QString(), user());
    writeSkinPackage(package(QStringLiteral("other.xskn")), "Other",
        "<id>Named</id><api_version>2.0</api_version>", QString(), user());
    // missing.xskn is never written, so a package that does not exist is covered as well.
    for (const char* name : {"Flat.xskn", "future.xskn", "other.xskn", "missing.xskn"})
        EXPECT_FALSE(SkinManager::instance()->installSkin(package(QLatin1String(name)))) << name;

    // With a package key configured, a skin package without its signature.
    writeSkinPackage(package(QStringLiteral("signed.xskn")), "Signed",
        "<id>Signed</id><api_version>2.0</api_version>", QString(), user());
    const packagetest::Key key = packagetest::makeKey();
    // The key is set only now. The refusals above therefore came about without one, and this
    // package, whose folder, id and version all agree, can fail only for its lack of a signature.
    pb_utilities::ConfigGlobal().set(
        configGlobal::packagePublicKey, QString::fromLatin1(packagetest::publicPem(key.get())));
    EXPECT_FALSE(SkinManager::instance()->installSkin(package(QStringLiteral("signed.xskn"))));
    pb_utilities::ConfigGlobal().set(configGlobal::packagePublicKey, QString());
    // The script writes this file before it does anything else, so its absence shows that pkexec
    // was not started for any of the packages.
    EXPECT_FALSE(QFileInfo::exists(asked));
    EXPECT_FALSE(QFileInfo::exists(skins()));
    // With nothing installed, the setting still reads as its default, "def".
    EXPECT_EQ(pb_utilities::ConfigGlobal().skinName(), QStringLiteral("def"));
}

} // namespace
