#include "testsupport/RecordingAppender.h"

#include "updater/PkgInstaller.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using platform::elevation::ElevatedResult;
using updater::PkgInstaller;

namespace {

// Answers as told and writes down what the helper would have been given.
class RecordingPackageCommands : public updater::SystemPackageCommands {
public:
    ElevatedResult installSystemPackage(const QString& package, const QString& signature) override
    {
        calls << QStringList{package, signature};
        return answer;
    }
    ElevatedResult answer{
        ElevatedResult::Outcome::Done, 0, "Selecting previously unselected package quillpad.\nmore"};
    QList<QStringList> calls;
};

class PkgInstallerTest : public testing::Test {
protected:
    void SetUp() override
    {
        installer.setCommands(commands);
        QObject::connect(
            &installer, &PkgInstaller::progress, [this](int p) { seen << QString("progress %1").arg(p); });
        QObject::connect(
            &installer, &PkgInstaller::error, [this](const QString& m) { seen << "error " + m; });
    }
    QString file(const QString& name) const
    {
        return QString::fromStdString(dir.path().string()) + "/" + name;
    }
    QString package(const QString& name = "quillpad_1.3.0.pkg") const
    {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write("a Debian package");
        return file(name);
    }

    testsupport::TempDir dir{"qp-pkg-installer"};
    std::shared_ptr<RecordingPackageCommands> commands = std::make_shared<RecordingPackageCommands>();
    PkgInstaller installer;
    QStringList seen;
};

struct OutcomeCase {
    const char* name;
    ElevatedResult answer;
    bool installed;
    QStringList seen;
};

class PkgInstallerOutcomes : public PkgInstallerTest, public testing::WithParamInterface<OutcomeCase> { };

TEST_P(PkgInstallerOutcomes, HelperOutcomeDecidesAndTheUserIsTold)
{
    commands->answer = GetParam().answer;
    const QString path = package();
    EXPECT_EQ(installer.install(path), GetParam().installed);
    EXPECT_EQ(seen, GetParam().seen);
    ASSERT_EQ(commands->calls.size(), 1);
    EXPECT_EQ(commands->calls.first(), (QStringList{path, path + ".sig"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PkgInstallerOutcomes,
    testing::Values(
        OutcomeCase{"installed", {ElevatedResult::Outcome::Done, 0, "Unpacking"}, true, {"progress -1"}},
        OutcomeCase{"cancelled", {ElevatedResult::Outcome::NotAuthorised, 126, "dismissed"}, false,
            {"progress -1", "error Authentication failed"}},
        OutcomeCase{"failingExitCode",
            {ElevatedResult::Outcome::Failed, 3, "the package installer ended with code 1"}, false,
            {"progress -1", "error Installation failed with code 3"}},
        OutcomeCase{"refusedPackage", {ElevatedResult::Outcome::Failed, 2, "signature does not verify"},
            false, {"progress -1", "error Installation failed with code 2"}}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(PkgInstallerTest, ChecksComeAfterTheBusyBarAndReachNoHelper)
{
    testsupport::RecordedLogger log("Ui.UpdaterVelmor.PkgInstaller");
    const struct {
        QString path;
        const char* logged;
    } cases[] = {
        {file("absent.pkg"), "package doesn't exist:"},
        {package("capital.PKG"), "update is not a pkg:"},
        {package("archive.zip"), "update is not a pkg:"},
    };
    for (const auto& c : cases) {
        seen.clear();
        EXPECT_FALSE(installer.install(c.path)) << c.path.toStdString();
        EXPECT_EQ(seen, QStringList{"progress -1"}) << c.path.toStdString();
        EXPECT_TRUE(log.has(log4cplus::WARN_LOG_LEVEL, c.logged)) << log.listing();
    }
    EXPECT_TRUE(commands->calls.isEmpty());
}

TEST_F(PkgInstallerTest, WritesTheInstallerConfigurationBesideThePackage)
{
    const QString path = package();
    QFile old(file("Installer-Config.xml"));
    old.open(QIODevice::WriteOnly);
    old.write("an older, longer configuration file");
    old.close();
    ASSERT_TRUE(installer.install(path));
    QFile written(file("Installer-Config.xml"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("<config>\n    <showui>false</showui>\n</config>"));
}

TEST_F(PkgInstallerTest, APathOutsideAsciiReachesTheHelperWhole)
{
    const QString path = package(QString::fromUtf8("mise à jour ü.pkg"));
    ASSERT_TRUE(installer.install(path));
    ASSERT_EQ(commands->calls.size(), 1);
    EXPECT_EQ(commands->calls.first().first(), path);
}

} // namespace
