#include "testsupport/RecordingAppender.h"

#include "updater/PackageInstallers.h"

#include "ModulePackage.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/TempDir.h"
#include "veneer/packages/ModuleTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using updater::XpakInstaller;
using updater::XsknInstaller;

namespace {

class PackageInstallersTest : public testing::Test {
protected:
    QString file(const QString& name) const
    {
        return QString::fromStdString(dir.path().string()) + "/" + name;
    }
    void writeJunk(const QString& path) const
    {
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a package");
    }
    void TearDown() override
    {
        for (const char* id : {"updmod"})
            ModuleTools::uninstallModuleLocal(id);
    }

    testsupport::TempDir dir{"qp-package-installers"};
};

TEST_F(PackageInstallersTest, ExtensionIsInstalledForThisUserWhateverItsVersion)
{
    const QString package = file("updmod.xpak");
    packagetest::writeModulePackage(package, "updmod", packagetest::validElements("updmod", "1.0"));
    XpakInstaller installer;
    QSignalSpy errors(&installer, &XpakInstaller::error);
    QSignalSpy progress(&installer, &XpakInstaller::progress);
    ASSERT_TRUE(installer.install(package));
    EXPECT_TRUE(ModuleTools::moduleExistsLocal("updmod"));
    EXPECT_EQ(ModuleTools::moduleVersion("updmod"), ModuleTools::moduleVersionFromXpak(package));
    // The same version again is not refused for its version.
    EXPECT_TRUE(installer.install(package));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(progress.count(), 0);
    EXPECT_TRUE(QFile::exists(package)); // the standard installer clears the download folder
}

struct FailureCase {
    const char* name;
    QString fileName;
    std::function<void(const QString&)> write;
    QString message;
};

class XpakFailures : public PackageInstallersTest, public testing::WithParamInterface<FailureCase> { };

TEST_P(XpakFailures, ReportThreeWaysNamingThePackageUpToItsFirstDot)
{
    const FailureCase& c = GetParam();
    const QString package = file(c.fileName);
    c.write(package);
    testsupport::RecordedLogger log("Ui.UpdaterVelmor.XpakInstaller");
    XpakInstaller installer;
    QSignalSpy errors(&installer, &XpakInstaller::error);
    EXPECT_FALSE(installer.install(package));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), c.message);
    EXPECT_TRUE(log.has(log4cplus::WARN_LOG_LEVEL, "Install failed to install: \"report\" returned:"))
        << log.listing();
    EXPECT_FALSE(ModuleTools::moduleExistsLocal("report"));
}

INSTANTIATE_TEST_SUITE_P(Cases, XpakFailures,
    testing::Values(FailureCase{"notAZip", "report.final.xpak",
                        [](const QString& p) {
                            QFile f(p);
                            f.open(QIODevice::WriteOnly);
                            f.write("junk");
                        },
                        "Extension report could not be installed"},
        FailureCase{"wrongPlatform", "report.xpak",
            [](const QString& p) {
                packagetest::writeModulePackage(p, "report",
                    "<id>report</id><version>1.0</version><platform>windows</platform><apiVersion>4.2</"
                    "apiVersion>");
            },
            "Extension report could not be installed"},
        FailureCase{
            "missing", "report.v2.xpak", [](const QString&) {}, "Extension report could not be installed"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(PackageInstallersTest, AFailingSkinLeavesTheProgramsTemporaryFilesAlone)
{
    const QString temporary
        = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    QDir().mkpath(temporary);
    const QString scan = QDir(temporary).filePath("scan-0001.raw");
    writeJunk(scan);
    const QString package = file("broken.skin.xskn");
    writeJunk(package);

    testsupport::RecordedLogger log("Ui.UpdaterVelmor.XsknInstaller");
    XsknInstaller installer;
    QSignalSpy errors(&installer, &XsknInstaller::error);
    EXPECT_FALSE(installer.install(package));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "Skin broken could not be installed");
    EXPECT_TRUE(log.has(log4cplus::ERROR_LOG_LEVEL, "Skin could not be installed: ")) << log.listing();
    EXPECT_TRUE(QFile::exists(scan));
    QFile::remove(scan);
}

} // namespace
