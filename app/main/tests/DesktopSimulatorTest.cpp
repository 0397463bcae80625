// The program started on the desktop through scripts/desktop-sim, with the
// scanner simulator paired in a mocked BlueZ on a private system bus: what a
// user who tries the program without a scanner gets.

#include "ProgramTestSupport.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestOutput.h"

#include "bluetooth/TransportSettings.h"
#include "presence/BluezPresenceSource.h"
#include "shell/device/Device.h"
#include "testsupport/TestMain.h"

#include <QDBusConnection>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace {

using programtest::eventually;
using programtest::readAll;
using programtest::viewableWindows;

namespace fs = std::filesystem;

const char kScannerAddress[] = "02:51:50:00:00:01";

class DesktopSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the run's X server";
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            GTEST_SKIP() << "needs xwininfo and xprop (x11-utils)";
        qputenv("QT_QPA_PLATFORM", "xcb");
        m_app = std::make_unique<testsupport::ApplicationWithArguments<QGuiApplication>>(
            std::vector<std::string>{"quillpad_tests"});

        // A home with the XDG folders inside it; the runtime and temporary
        // folders beside it, where nothing may stay behind.
        for (const char* folder :
            {"home/.config", "home/.local/share", "home/.cache", "home/.local/state", "run", "tmp"})
            fs::create_directories(m_root.path() / folder);
        fs::permissions(runtime(), fs::perms::owner_all); // Qt insists on a private runtime folder
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const auto set = [&](const char* variable, const fs::path& path) {
            environment.insert(QString::fromLatin1(variable), QString::fromStdString(path.string()));
        };
        set("HOME", home());
        set("XDG_CONFIG_HOME", home() / ".config");
        set("XDG_DATA_HOME", home() / ".local/share");
        set("XDG_CACHE_HOME", home() / ".cache");
        set("XDG_STATE_HOME", home() / ".local/state");
        set("XDG_RUNTIME_DIR", runtime());
        set("TMPDIR", m_root.path() / "tmp");
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QP_QUILLPAD"), QStringLiteral(QP_QUILLPAD_PROGRAM));
        environment.insert(QStringLiteral("QP_SCANNER_SIM"), QStringLiteral(QP_SCANNER_SIM_PROGRAM));
        environment.insert(QStringLiteral("QP_BUILD_DIR"), QStringLiteral(QP_BINARY_DIR));
        environment.remove(QStringLiteral("QP_ALL_USERS_ROOT"));
        environment.remove(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_launcher.setProcessEnvironment(environment);
        m_launcher.setProcessChannelMode(QProcess::MergedChannels);
    }

    void TearDown() override
    {
        programtest::endProcess(m_launcher);
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-sim-check"));
    }

    fs::path home() const { return m_root.path() / "home"; }
    fs::path runtime() const { return m_root.path() / "run"; }

    // What the launcher, the simulator and the program printed so far.
    QString output() { return programtest::gatherOutput(m_launcher, m_output); }

    QString programLog(const QString& name) const
    {
        QDirIterator it(QString::fromStdString(home().string()), {name}, QDir::Files | QDir::Hidden,
            QDirIterator::Subdirectories);
        return it.hasNext() ? readAll(it.next()) : QString();
    }

    // Files and folders under the temporary folder outside the home.
    std::vector<fs::path> leftovers() const
    {
        std::vector<fs::path> found;
        for (const fs::path& folder : {runtime(), m_root.path() / "tmp"})
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                found.push_back(entry.path());
        return found;
    }

    testsupport::TempDir m_root{"qp-desktop"};
    std::unique_ptr<testsupport::ApplicationWithArguments<QGuiApplication>> m_app;
    QProcess m_launcher;
    QString m_output;
};

// The device monitor's reports, gathered on its thread.
struct Reports {
    std::mutex lock;
    std::vector<EDeviceState> states;

    std::vector<EDeviceState> read()
    {
        std::lock_guard<std::mutex> guard(lock);
        return states;
    }
};

} // namespace

TEST_F(DesktopSimulator, TheProgramRunsWithThePairedSimulatorTakesButtonPressesAndQuitsCleanly)
{
    m_launcher.start(QStringLiteral(QP_SOURCE_DIR "/scripts/desktop-sim"), QStringList());
    ASSERT_TRUE(m_launcher.waitForStarted(10000));
    ASSERT_TRUE(eventually(
        [&] {
            return output().contains(QLatin1String("is paired; press Enter"))
                && programLog(QStringLiteral("Ui.log"))
                       .contains(QLatin1String("Leaving bool ScanApplication::initialize()"));
        },
        60000))
        << output().toStdString();

    // The program's window is on the display.
    const QRegularExpressionMatch process
        = QRegularExpression(QStringLiteral("desktop-sim: the program runs as process (\\d+)"))
              .match(output());
    ASSERT_TRUE(process.hasMatch()) << output().toStdString();
    QStringList windows;
    ASSERT_TRUE(eventually([&] {
        windows = viewableWindows(QStringLiteral("Quillpad"), process.captured(1).toLongLong());
        return windows.size() == 1;
    })) << "no window of the program is shown";
    const QPixmap shot
        = QGuiApplication::primaryScreen()->grabWindow(windows.first().toULongLong(nullptr, 16));
    ASSERT_FALSE(shot.isNull());
    const fs::path picture
        = testsupport::testOutputFolder("DesktopSimulator") / "quillpad-with-simulator.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(picture.string())));

    // The program of the build runs from a private installation of the
    // build and gets the extensions laid out there, each loaded with the
    // libraries it links.
    const QRegularExpression stagedLine(QStringLiteral("the build is installed for this run in (\\S+)"));
    const QRegularExpressionMatch staged = stagedLine.match(output());
    ASSERT_TRUE(staged.hasMatch()) << output().toStdString();
    const QString log = programLog(QStringLiteral("Ui.log"));
    for (const char* id : {"ShareTwitter", "ShareFlickr", "ShareFacebook", "GoogleTranslate", "DropBox",
             "Evernote", "GoogleSearchByImage", "MacMail"})
        EXPECT_TRUE(log.contains(
            QStringLiteral("Library loaded:  \"%1/%2/%3/")
                .arg(staged.captured(1), QLatin1String(QP_INSTALL_EXTENSIONSDIR), QLatin1String(id))))
            << id << " was not loaded";
    // A fresh home: the default skin is found, nothing failed, nothing is
    // repaired.
    EXPECT_EQ(programtest::startFailures(programtest::allLogs(QString::fromStdString(home().string())))
                  .join(QStringLiteral(", "))
                  .toStdString(),
        "");

    // On the program's system bus, the device monitor finds the simulator
    // as the paired scanner, connected, and goes on to a connection attempt;
    // the address leads to the simulator's socket.
    const QRegularExpressionMatch bus
        = QRegularExpression(QStringLiteral("desktop-sim: system bus (\\S+)")).match(output());
    ASSERT_TRUE(bus.hasMatch()) << output().toStdString();
    const QDBusConnection connection
        = QDBusConnection::connectToBus(bus.captured(1), QStringLiteral("desktop-sim-check"));
    ASSERT_TRUE(connection.isConnected());
    Reports reports;
    {
        Device monitor(std::make_shared<platform::presence::BluezPresenceSource>(connection));
        monitor.setCallback([&](EDeviceState state) {
            std::lock_guard<std::mutex> guard(reports.lock);
            reports.states.push_back(state);
        });
        monitor.start(false);
        ASSERT_TRUE(eventually([&] { return reports.read().size() >= 4; }));
        monitor.stop(false);
        EXPECT_EQ(monitor.address(), kScannerAddress);
    }
    std::vector<EDeviceState> pass = reports.read();
    pass.resize(4);
    EXPECT_EQ(pass,
        (std::vector<EDeviceState>{EDeviceState_NetworkOn, EDeviceState_PairingDone, EDeviceState_DeviceFound,
            EDeviceState_ConnectAttempt}));
    bluetooth::TransportSettings settings;
    settings.socketFolder = runtime() / "quillpad";
    const auto address = bluetooth::parseDeviceAddress(kScannerAddress);
    ASSERT_TRUE(address.has_value());
    EXPECT_TRUE(fs::is_socket(bluetooth::simulatorSocketPath(*address, settings)));

    // A line on the launcher's input presses the scanner's button.
    m_launcher.write("\n");
    EXPECT_TRUE(eventually([&] { return output().contains(QLatin1String("scanner-sim: button 1 pressed")); }))
        << output().toStdString();

    // SIGTERM ends the program cleanly, and the launcher with its exit code.
    m_launcher.terminate();
    ASSERT_TRUE(m_launcher.waitForFinished(30000));
    EXPECT_EQ(m_launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_launcher.exitCode(), 0) << output().toStdString();
    EXPECT_TRUE(programLog(QStringLiteral("Ui.log"))
                    .contains(QLatin1String("Leaving void ScanApplication::finish()")));

    // Nothing stays outside the home but the single-instance lock file,
    // which stays on purpose: removing a lock file races with the next start.
    for (const fs::path& path : leftovers())
        EXPECT_TRUE(path.parent_path() == runtime() && path.extension() == ".lock") << path;
}
