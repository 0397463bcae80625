#include "shell/launch/LaunchAtLoginHelper.h"

#include "testsupport/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>

namespace {

class LaunchAtLogin : public ::testing::Test {
protected:
    QString folder() const { return QString::fromStdString((m_dir / "autostart").string()); }
    QString program() const { return QStringLiteral("/opt/quillpad/bin/quillpad"); }
    LaunchAtLoginController controller(const QString& path = QString()) const
    {
        return LaunchAtLoginController(path.isEmpty() ? program() : path, folder());
    }

    void put(const QString& name, const QString& contents) const
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        QFile file(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents.toUtf8());
    }
    static QString entry(const QString& exec, const QString& extra = QString())
    {
        return QStringLiteral("[Desktop Entry]\nType=Application\nName=Something\nExec=") + exec
            + QLatin1Char('\n') + extra;
    }

    // File name to contents of every file in the folder.
    std::map<QString, QByteArray> files() const
    {
        std::map<QString, QByteArray> result;
        for (const QFileInfo& info : QDir(folder()).entryInfoList(QDir::Files)) {
            QFile file(info.absoluteFilePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            result[info.fileName()] = file.readAll();
        }
        return result;
    }
    // The Exec line of the program's entry as the file holds it.
    QByteArray execLine() const
    {
        for (const QByteArray& line : files()[QStringLiteral("quillpad.desktop")].split('\n'))
            if (line.startsWith("Exec="))
                return line;
        return QByteArray();
    }

    testsupport::TempDir m_dir;
};

// Entries of other applications, some of which look like the program's.
const std::map<QString, QString>& foreignEntries()
{
    static const std::map<QString, QString> entries{
        {QStringLiteral("quillpad-notes.desktop"), QStringLiteral("/usr/bin/quillpad-notes")},
        {QStringLiteral("notes.desktop"), QStringLiteral("/usr/bin/notes --open /home/u/quillpad")},
        {QStringLiteral("Quillpad.desktop"), QStringLiteral("/usr/bin/quillpadviewer")},
        {QStringLiteral("backup.desktop"), QStringLiteral("\"/opt/quillpad/bin/quillpad-backup\" --quiet")},
        // An earlier edition's file name, but another program in it.
        {QStringLiteral("quillpad-starter.desktop"), QStringLiteral("/usr/bin/other-starter")},
        {QStringLiteral("broken.desktop"), QStringLiteral("\"/opt/quillpad/bin/quillpad")},
    };
    return entries;
}

} // namespace

TEST_F(LaunchAtLogin, EnablingTwiceLeavesOneEntryAndDisablingRemovesIt)
{
    LaunchAtLoginHelper helper(controller());
    EXPECT_FALSE(helper.isEnabled());
    EXPECT_TRUE(helper.enable());
    EXPECT_TRUE(helper.enable());
    EXPECT_TRUE(helper.isEnabled());
    const auto written = files();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.begin()->first, QStringLiteral("quillpad.desktop"));
    EXPECT_EQ(execLine(), QByteArray("Exec=\"/opt/quillpad/bin/quillpad\""));
    EXPECT_TRUE(written.begin()->second.startsWith("[Desktop Entry]\nType=Application\n"));

    EXPECT_TRUE(helper.disable());
    EXPECT_FALSE(helper.isEnabled());
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(helper.disable()) << "disabling what is not enabled";
}

TEST_F(LaunchAtLogin, OtherApplicationsEntriesStayEvenWhenTheyResembleTheProgramsOwn)
{
    for (const auto& [name, exec] : foreignEntries())
        put(name, entry(exec));
    const auto before = files();

    LaunchAtLoginHelper helper(controller());
    EXPECT_TRUE(helper.enable());
    auto after = files();
    EXPECT_EQ(after.erase(QStringLiteral("quillpad.desktop")), 1u);
    EXPECT_EQ(after, before);

    EXPECT_TRUE(helper.disable());
    EXPECT_EQ(files(), before);
}

TEST_F(LaunchAtLogin, TheProgramsOwnOlderEntriesAreCleanedUp)
{
    // A marked entry under any name, the starters of earlier editions under
    // their exact names, and the entry of another copy of the program.
    put(QStringLiteral("old-login.desktop"),
        entry(QStringLiteral("/usr/local/bin/anything"),
            LaunchAtLoginController::markerKey() + QStringLiteral("=true\n")));
    put(QStringLiteral("quillpad-starter.desktop"), entry(QStringLiteral("\"/opt/old/Quillpad Starter\"")));
    put(QStringLiteral("autostart_bootstrapper.desktop"),
        entry(QStringLiteral("/opt/old/autostart_bootstrapper")));
    put(QStringLiteral("quillpad.desktop"), entry(QStringLiteral("/home/u/copy/quillpad")));
    put(QStringLiteral("notes.desktop"), entry(QStringLiteral("/usr/bin/notes")));

    for (bool enable : {true, false}) {
        SCOPED_TRACE(enable ? "enable" : "disable");
        LaunchAtLoginController(controller()).setLaunchAtLogin(enable);
        auto left = files();
        EXPECT_EQ(left.count(QStringLiteral("notes.desktop")), 1u);
        EXPECT_EQ(left.count(QStringLiteral("quillpad.desktop")), enable ? 1u : 0u);
        EXPECT_EQ(left.size(), enable ? 2u : 1u);
        if (enable) {
            EXPECT_EQ(execLine(), QByteArray("Exec=\"/opt/quillpad/bin/quillpad\""));
        }
        // Put the old ones back for the second round.
        put(QStringLiteral("quillpad-starter.desktop"),
            entry(QStringLiteral("\"/opt/old/Quillpad Starter\"")));
        put(QStringLiteral("quillpad.desktop"), entry(QStringLiteral("/home/u/copy/quillpad")));
    }
}

TEST_F(LaunchAtLogin, AnotherApplicationsFileOfTheSameNameIsNeverReplaced)
{
    const QString foreign = entry(QStringLiteral("/usr/bin/something-else"));
    put(QStringLiteral("quillpad.desktop"), foreign);
    LaunchAtLoginHelper helper(controller());
    EXPECT_FALSE(helper.enable());
    EXPECT_TRUE(helper.disable());
    EXPECT_EQ(files()[QStringLiteral("quillpad.desktop")], foreign.toUtf8());
}

TEST_F(LaunchAtLogin, AnEntrySwitchedOffOnTheDesktopCountsAsOffAndIsRenewed)
{
    for (const char* off : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
        put(QStringLiteral("quillpad.desktop"),
            entry(QStringLiteral("\"/opt/quillpad/bin/quillpad\""),
                LaunchAtLoginController::markerKey() + QStringLiteral("=true\n") + QString::fromLatin1(off)));
        LaunchAtLoginHelper helper(controller());
        EXPECT_FALSE(helper.isEnabled()) << off;
        EXPECT_TRUE(helper.enable()) << off;
        EXPECT_FALSE(files()[QStringLiteral("quillpad.desktop")].contains(off)) << off;
    }
}

TEST_F(LaunchAtLogin, AProgramPathWithBlanksAndShellCharactersIsQuotedSoItStartsThatFile)
{
    const QString apps = QString::fromStdString((m_dir / "My Apps").string());
    const QString path = apps + QStringLiteral("/100% \"real\" $HOME `x`\\quillpad");
    LaunchAtLoginHelper helper(controller(path));
    EXPECT_TRUE(helper.enable());
    EXPECT_TRUE(helper.isEnabled());
    EXPECT_FALSE(LaunchAtLoginHelper(controller(apps + QStringLiteral("/100% \"real\""))).isEnabled());

    // GLib's reading of the entry (its key-file escapes and its shell
    // quoting) as the independent judge of which file the entry starts.
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("from gi.repository import GLib")});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "GLib's Python binding is not installed";
    QProcess glib;
    glib.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
            QStringLiteral("import sys\n"
                           "from gi.repository import GLib\n"
                           "entry = GLib.KeyFile()\n"
                           "entry.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
                           "command = entry.get_string('Desktop Entry', 'Exec').replace('%%', '%')\n"
                           "sys.stdout.buffer.write(GLib.shell_parse_argv(command)[1][0].encode())\n"),
            folder() + QStringLiteral("/quillpad.desktop")});
    ASSERT_TRUE(glib.waitForFinished(20000));
    ASSERT_EQ(glib.exitCode(), 0) << glib.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(glib.readAllStandardOutput()), path);
}

TEST_F(LaunchAtLogin, TheEntryLiesInTheUsersAutostartFolderAndAnUnwritableFolderIsNoCrash)
{
    testsupport::TempHome home;
    const LaunchAtLoginController standard;
    EXPECT_EQ(standard.getStarterBundleURL(),
        QString::fromStdString((home.home() / ".config" / "autostart" / "quillpad.desktop").string()));
    EXPECT_EQ(standard.getAppBundlePath(), QCoreApplication::applicationFilePath());

    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    LaunchAtLoginHelper helper(controller());
    EXPECT_FALSE(helper.enable());
    EXPECT_TRUE(helper.disable());
}

TEST_F(LaunchAtLogin, AProgramOfABuildTreeWritesNoEntryAndLeavesTheInstalledOnesAlone)
{
    const QString build = QString::fromStdString((m_dir / "build").string());
    ASSERT_TRUE(QDir().mkpath(build + QStringLiteral("/app/main")));
    QFile cache(build + QStringLiteral("/CMakeCache.txt"));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.close();
    const QString fromBuild = build + QStringLiteral("/app/main/quillpad");
    EXPECT_TRUE(LaunchAtLoginController::isBuildTreeProgram(fromBuild));
    EXPECT_FALSE(LaunchAtLoginController::isBuildTreeProgram(program()));

    LaunchAtLoginHelper fromTree(controller(fromBuild));
    EXPECT_FALSE(fromTree.enable());
    EXPECT_TRUE(files().empty());

    // The installed program's entry stays as it is, whatever the build's
    // copy is asked to do.
    LaunchAtLoginHelper installed(controller());
    ASSERT_TRUE(installed.enable());
    const auto written = files();
    fromTree.enable();
    fromTree.disable();
    EXPECT_EQ(files(), written);
    EXPECT_EQ(execLine(), QByteArray("Exec=\"/opt/quillpad/bin/quillpad\""));
}
