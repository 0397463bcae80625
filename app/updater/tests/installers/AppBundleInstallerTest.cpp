#include "testsupport/RecordingAppender.h"

#include "updater/AppBundleInstaller.h"

#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include "ZipFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <functional>

using updater::AppBundleInstaller;
using updater::RelaunchHost;

namespace {

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An installed program folder, a private temporary folder, and a recording
// runner in place of starting the relaunch tool and quitting.
class AppBundleInstallerTest : public testing::Test {
public:
    void SetUp() override
    {
        write(hostPath("quillpad"), "old program");
        write(hostPath("lib/libold.so"), "old library");
        write(hostPath("quillpad-relaunch"), "relaunch tool");
        QDir().mkpath(temporary());
        host.bundlePath = hostPath(QString());
        host.version = "001.002.002.075";
        host.displayVersion = "1.2.2 (75)";
        host.relaunchToolPath = hostPath("quillpad-relaunch");
        host.temporaryPath = temporary();
        host.processId = 4242;
        host.startDetached = [this](const QString& program, const QStringList& arguments) {
            started << program;
            startedWith = arguments;
            return true;
        };
        host.requestQuit = [this] { ++quitRequests; };
        installer.setHost(host);
    }

    QString root() const { return QString::fromStdString(dir.path().string()); }
    QString hostPath(const QString& name) const { return root() + "/installed/" + name; }
    QString temporary() const { return root() + "/private-tmp"; }
    QString archive(const std::vector<ZipFixtureEntry>& entries, const QString& name = "update.zip")
    {
        const QString path = root() + "/" + name;
        writeZipFixture(path.toStdString(), entries);
        return path;
    }
    QString working() const { return temporary() + "/quillpad-app-update"; }

    testsupport::TempDir dir{"qp-app-bundle"};
    RelaunchHost host;
    AppBundleInstaller installer;
    QStringList started;
    QStringList startedWith;
    int quitRequests = 0;
};

TEST_F(AppBundleInstallerTest, ReplacesTheProgramAndRestartsItThroughTheRelaunchTool)
{
    write(working() + "/leftover/from-an-interrupted-run", "stale");
    const QString path = archive({{"Quillpad/", ""}, {"Quillpad/quillpad", "new program", 0755},
        {"Quillpad/lib/libnew.so", "new library"}});
    QSignalSpy errors(&installer, &AppBundleInstaller::error);
    ASSERT_TRUE(installer.install(path));
    EXPECT_EQ(errors.count(), 0);

    EXPECT_EQ(read(hostPath("quillpad")), "new program");
    EXPECT_TRUE(QFileInfo(hostPath("quillpad")).isExecutable());
    EXPECT_EQ(read(hostPath("lib/libnew.so")), "new library");
    // Files the new version does not hold are left alone.
    EXPECT_EQ(read(hostPath("lib/libold.so")), "old library");
    // The working folder is emptied, the leftover included; the archive stays.
    EXPECT_TRUE(QDir(working()).exists());
    EXPECT_TRUE(QDir(working()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_TRUE(QFile::exists(path));

    // The tool runs from a copy in the private folder, told the program folder and this process.
    ASSERT_EQ(started, QStringList{temporary() + "/quillpad-relaunch"});
    EXPECT_EQ(read(started.first()), "relaunch tool");
    EXPECT_EQ(startedWith, (QStringList{hostPath(QString()), "4242"}));
    EXPECT_EQ(quitRequests, 1);
}

struct RefusedCase {
    const char* name;
    std::function<QString(AppBundleInstallerTest&)> makeArchive;
};

class AppBundleRefused : public AppBundleInstallerTest, public testing::WithParamInterface<RefusedCase> { };

TEST_P(AppBundleRefused, FailsWithAnErrorKeepsTheProgramAndDoesNotQuit)
{
    const QString path = GetParam().makeArchive(*this);
    QSignalSpy errors(&installer, &AppBundleInstaller::error);
    EXPECT_FALSE(installer.install(path));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "App bundle could not be updated");
    EXPECT_EQ(read(hostPath("quillpad")), "old program");
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(started.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AppBundleRefused,
    testing::Values(RefusedCase{"missing", [](AppBundleInstallerTest& t) { return t.hostPath("none.zip"); }},
        RefusedCase{"capitalSuffix",
            [](AppBundleInstallerTest& t) {
                return t.archive({{"quillpad", "new", 0755}}, "update.ZIP");
            }},
        RefusedCase{"notAnArchive",
            [](AppBundleInstallerTest& t) {
                write(t.hostPath("../broken.zip"), "this is no zip archive");
                return t.hostPath("../broken.zip");
            }},
        RefusedCase{"escapingEntry",
            [](AppBundleInstallerTest& t) {
                return t.archive({{"../../evil", "x"}, {"quillpad", "new", 0755}});
            }},
        RefusedCase{"noProgramInside",
            [](AppBundleInstallerTest& t) {
                return t.archive({{"readme.txt", "nothing to run"}});
            }}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(AppBundleInstallerTest, AReplacementThatCannotBeWrittenWholeChangesNothing)
{
    // "share" is a file in the program folder, so the new "share/notes" cannot be
    // written; the program, copied before it, must stay the old one.
    write(hostPath("share"), "a file, not a folder");
    const QString path = archive({{"quillpad", "new program", 0755}, {"share/notes", "new notes"}});
    QSignalSpy errors(&installer, &AppBundleInstaller::error);
    EXPECT_FALSE(installer.install(path));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(read(hostPath("quillpad")), "old program");
    EXPECT_EQ(QDir(hostPath(QString())).entryList(QDir::Files, QDir::Name),
        (QStringList{"quillpad", "quillpad-relaunch", "share"}));
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(AppBundleInstallerTest, WithoutTheRelaunchToolTheProgramIsReplacedButKeepsRunning)
{
    testsupport::RecordedLogger log("Ui.UpdaterVelmor.RelaunchInstaller");
    QFile::remove(hostPath("quillpad-relaunch"));
    EXPECT_TRUE(installer.install(archive({{"quillpad", "new program", 0755}})));
    EXPECT_EQ(read(hostPath("quillpad")), "new program");
    EXPECT_TRUE(log.contains("relaunchPath not found: ")) << log.listing();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(quitRequests, 0);
}

// The real relaunch tool: it waits for the given process to end, then starts
// the program of the install folder.
TEST(RelaunchTool, WaitsForTheOldProcessThenStartsTheProgram)
{
    testsupport::TempDir dir("qp-relaunch-tool");
    const QString install = QString::fromStdString(dir.path().string());
    const QString marker = install + "/started";
    write(install + "/quillpad", QString("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
    QFile::setPermissions(
        install + "/quillpad", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess old; // stands for the old program until its input closes
    old.start("cat", QStringList());
    ASSERT_TRUE(old.waitForStarted());
    QProcess tool;
    tool.start(QP_RELAUNCH_TOOL, {install, QString::number(old.processId())});
    ASSERT_TRUE(tool.waitForStarted());
    EXPECT_TRUE(testsupport::keepsHolding(
        [&] { return !QFile::exists(marker) && tool.state() == QProcess::Running; }));
    old.closeWriteChannel();
    ASSERT_TRUE(old.waitForFinished());
    ASSERT_TRUE(tool.waitForFinished());
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_TRUE(testsupport::eventually([&] { return QFile::exists(marker); }));
}

TEST(RelaunchTool, RefusesBadArgumentsAndAMissingProgram)
{
    QProcess tool;
    tool.start(QP_RELAUNCH_TOOL, {"/nonexistent"});
    ASSERT_TRUE(tool.waitForFinished());
    EXPECT_EQ(tool.exitCode(), 1);
    // A process that has ended already: the tool goes on at once.
    tool.start(QP_RELAUNCH_TOOL, {"/nonexistent/folder", "999999999"});
    ASSERT_TRUE(tool.waitForFinished());
    EXPECT_EQ(tool.exitCode(), 2);
}

} // namespace
