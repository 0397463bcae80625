// A whole sweep's recording (rows down the page and back up between them,
// loops closed along the way), replayed in the engine's deterministic mode,
// gives the same page file byte for byte: three times in one process, and in
// processes of their own.
#include <scanpage/ScanPage.h>

#include <config/ConfigCore.h>
#include <recordsession/RecordSession.h>
#include <recordsession/SimulatedScanner.h>
#include <scannersim/PagePicture.h>
#include <scannersim/PageTruth.h>
#include <scannersim/ScannerSimulator.h>
#include <scannersim/SweepPath.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WholeSweepReplayTest : public ::testing::Test {
protected:
    // One recording of the simulator's whole sweep over a small page (a
    // quarter of its test page, swept in about fifteen seconds) for every
    // case here.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<testsupport::TempDir>();
        const cv::Mat page = scannersim::drawPagePicture(scannersim::kPageDotsPerInch)(
            cv::Rect(0, 0, kPageWidth, kPageHeight))
                                 .clone();
        recordsession::SimulatedScanner scanner([&](scannersim::SimulatorConfig& config) {
            config.page = page;
            config.pageDotsPerInch = scannersim::kPageDotsPerInch;
        });
        const scannersim::WholePageSweep sweep(
            scannersim::WholePageSweep::forPage(kPageWidth, kPageHeight, 1.0));
        recordsession::SessionOptions session;
        session.address = scanner.address();
        session.seconds = sweep.duration() + 1.0; // down and back up, and its rest
        session.out = *s_dir / "session";
        const recordsession::SessionSummary recorded = recordsession::recordSession(session);
        s_recording = recorded.folder;
        s_frames = recorded.framesRecorded;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    WholeSweepReplayTest() { core.set(Utilities::ConfigCore::keys().deterministicRegistration, true, false); }

    static scanpage::ScanSummary replay(const std::string& name)
    {
        scanpage::ScanOptions options;
        options.replay = s_recording;
        options.resolution = 3;
        options.engineFolder = *s_dir / name / "engine";
        options.out = *s_dir / name / "page.png";
        options.connectTimeout = options.framesTimeout = options.readyTimeout = 300s;
        return scanpage::scanPage(options);
    }

    // The same replay by the scan-page program, in a process of its own
    // under this test's settings (it takes this process's home).
    static void replayInAProcess(const std::string& name)
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(QP_SCAN_PAGE_PROGRAM),
            QStringList{QStringLiteral("--replay"), QString::fromStdString(s_recording.string()),
                QStringLiteral("--resolution"), QStringLiteral("3"), QStringLiteral("--timeout"),
                QStringLiteral("300"), QStringLiteral("--engine-folder"),
                QString::fromStdString((*s_dir / name / "engine").string()), QStringLiteral("--out"),
                QString::fromStdString((*s_dir / name / "page.png").string())});
        ASSERT_TRUE(program.waitForFinished(900000)) << program.readAll().toStdString();
        ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    }

    static constexpr int kPageWidth = 1400;
    static constexpr int kPageHeight = 1900;

    static fs::path page(const std::string& name) { return *s_dir / name / "page.png"; }

    static std::unique_ptr<testsupport::TempDir> s_dir;
    static fs::path s_recording;
    static std::size_t s_frames;

    testsupport::TempHome home;
    Utilities::ConfigCore core{QString()};
};

std::unique_ptr<testsupport::TempDir> WholeSweepReplayTest::s_dir;
fs::path WholeSweepReplayTest::s_recording;
std::size_t WholeSweepReplayTest::s_frames = 0;

TEST_F(WholeSweepReplayTest, ThreeReplaysInOneProcessGiveTheSamePageFile)
{
    ASSERT_GT(s_frames, 300U);
    const scanpage::ScanSummary first = replay("first");
    ASSERT_GT(first.registeredFrames, 250);
    const std::string bytes = fileBytes(page("first"));
    ASSERT_FALSE(bytes.empty());
    for (const char* name : {"second", "third"}) {
        const scanpage::ScanSummary again = replay(name);
        EXPECT_EQ(again.registeredFrames, first.registeredFrames) << name;
        EXPECT_EQ(again.width, first.width) << name;
        EXPECT_EQ(again.height, first.height) << name;
        EXPECT_TRUE(fileBytes(page(name)) == bytes) << name << " against the first replay";
    }
}

TEST_F(WholeSweepReplayTest, ReplaysInProcessesOfTheirOwnGiveThePageOfThisProcess)
{
    ASSERT_GT(s_frames, 300U);
    ASSERT_GT(replay("here").registeredFrames, 250);
    const std::string bytes = fileBytes(page("here"));
    for (const char* name : {"process1", "process2", "process3"}) {
        replayInAProcess(name);
        EXPECT_TRUE(fileBytes(page(name)) == bytes) << name << " against the replay in this process";
    }
}

} // namespace
