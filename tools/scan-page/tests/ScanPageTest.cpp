#include <scanpage/ScanPage.h>

#include <recordsession/RecordSession.h>
#include <recordsession/SimulatedScanner.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <fstream>
#include <future>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

scanpage::ScanOptions shortScan(const testsupport::TempDir& dir, const std::string& address)
{
    scanpage::ScanOptions options;
    options.address = address;
    options.frames = 20;
    options.resolution = 4;
    options.engineFolder = dir / "engine";
    options.out = dir / "scans/page.png";
    options.connectTimeout = options.framesTimeout = options.readyTimeout = 60s;
    return options;
}

// Lines of the engine's log files that contain `text`.
int engineLogLinesWith(const fs::path& engineFolder, const std::string& text)
{
    int lines = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(engineFolder / "logs")) {
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);)
            lines += line.find(text) != std::string::npos ? 1 : 0;
    }
    return lines;
}

// The grey levels of a page's opaque pixels: a printed page shows many.
std::size_t greyLevels(const QImage& page)
{
    std::set<int> levels;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            if (qAlpha(page.pixel(x, y)) > 0)
                levels.insert(qGray(page.pixel(x, y)));
    return levels.size();
}

TEST(ScanPageTest, SimulatedScanWritesAPageWithContent)
{
    testsupport::TempDir dir;
    recordsession::SimulatedScanner scanner;
    const scanpage::ScanOptions options = shortScan(dir, scanner.address());

    const scanpage::ScanSummary summary = scanpage::scanPage(options);

    ASSERT_TRUE(fs::is_regular_file(options.out));
    const QImage page(QString::fromStdString(options.out.string()));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), summary.width);
    EXPECT_EQ(page.height(), summary.height);
    // Twenty frames of a 640 x 320 sensor at 100 dpi: more than a thumbnail,
    // far less than a poster.
    EXPECT_GE(std::min(page.width(), page.height()), 32);
    EXPECT_LE(std::max(page.width(), page.height()), 8000);
    EXPECT_GE(summary.registeredFrames, options.frames);

    // Not blank: the simulated page's print shows up as many distinct grey levels.
    EXPECT_GT(greyLevels(page), 16U);
    EXPECT_TRUE(fs::exists(options.engineFolder / "logs"));
    // The preview's context has no surface: the engine must not draw into it.
    EXPECT_EQ(engineLogLinesWith(options.engineFolder, "GL_INVALID"), 0);
}

TEST(ScanPageTest, ARecordedScanReplaysToAPage)
{
    testsupport::TempDir dir;
    recordsession::SessionSummary recorded;
    {
        recordsession::SimulatedScanner scanner;
        recordsession::SessionOptions session;
        session.address = scanner.address();
        session.frames = 60;
        session.out = dir / "session";
        recorded = recordsession::recordSession(session);
    }
    ASSERT_EQ(recorded.framesRecorded, 60U);

    // No scanner now: the recording alone, to its end.
    scanpage::ScanOptions options = shortScan(dir, std::string());
    options.frames = 0;
    options.replay = recorded.folder;
    options.engineFolder = dir / "replay-engine";
    const scanpage::ScanSummary summary = scanpage::scanPage(options);

    EXPECT_GT(summary.registeredFrames, 0);
    EXPECT_LE(summary.registeredFrames, 60);
    EXPECT_TRUE(summary.stopReason.empty()) << summary.stopReason;
    const QImage page(QString::fromStdString(options.out.string()));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), summary.width);
    EXPECT_EQ(page.height(), summary.height);
    // Sixty frames of a sweep cover more than one frame's 640 x 320 pixels
    // of the 100 dpi page, less than the page.
    EXPECT_GT(std::max(page.width(), page.height()), 64);
    EXPECT_LE(std::max(page.width(), page.height()), 8000);
    EXPECT_GT(greyLevels(page), 16U);
    EXPECT_EQ(engineLogLinesWith(options.engineFolder, "GL_INVALID"), 0);
}

TEST(ScanPageTest, AFolderTheEngineCannotReplayFailsWithAReasonAndWritesNothing)
{
    testsupport::TempDir dir;
    // Frames without the engine's information and hardware-data files.
    fs::create_directories(dir / "frames-only");
    std::ofstream(dir / "frames-only/poseEstimation_driver.txt") << "cov_poses\n0\n";
    for (const fs::path& folder : {dir / "missing", dir / "frames-only"}) {
        SCOPED_TRACE(folder.string());
        scanpage::ScanOptions options = shortScan(dir, std::string());
        options.replay = folder;
        options.connectTimeout = 20s;
        EXPECT_THROW(scanpage::scanPage(options), scanpage::ScanError);
        EXPECT_FALSE(fs::exists(options.out));
    }
}

// A FIFO in place of a recorded frame: refused at once, so the replay ends
// with a reason instead of waiting for a writer past every time-out.
// Twenty frames recorded from the simulator into dir/session.
recordsession::SessionSummary recordTwentyFrames(const testsupport::TempDir& dir)
{
    recordsession::SimulatedScanner scanner;
    recordsession::SessionOptions session;
    session.address = scanner.address();
    session.frames = 20;
    session.out = dir / "session";
    return recordsession::recordSession(session);
}

TEST(ScanPageTest, AFifoInPlaceOfARecordedFrameEndsTheReplayWithAReason)
{
    testsupport::TempDir dir;
    const recordsession::SessionSummary recorded = recordTwentyFrames(dir);
    fs::path frame;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(recorded.folder))
        if (entry.path().filename() == "0005.bmp")
            frame = entry.path();
    ASSERT_FALSE(frame.empty()) << "no recorded frame 0005.bmp";
    fs::remove(frame);
    ASSERT_EQ(mkfifo(frame.c_str(), 0600), 0);

    scanpage::ScanOptions options = shortScan(dir, std::string());
    options.frames = 0;
    options.replay = recorded.folder;
    options.engineFolder = dir / "replay-engine";
    options.connectTimeout = options.framesTimeout = options.readyTimeout = 20s;
    auto replay = std::async(std::launch::async, [&] {
        try {
            scanpage::scanPage(options);
            return std::string();
        } catch (const scanpage::ScanError& error) {
            return std::string(error.what());
        }
    });
    if (replay.wait_for(120s) != std::future_status::ready) {
        std::ofstream writer(frame); // lets the read go on, so that the test can end
        FAIL() << "the replay waits on the FIFO";
    }
    const std::string reason = replay.get();
    EXPECT_FALSE(reason.empty()) << "a frame that cannot be read makes no page";
    EXPECT_FALSE(fs::exists(options.out));
}

// A pose file cut short or holding what is no number: the replay fails
// instead of making a shorter page as if all were well.
TEST(ScanPageTest, ADamagedPoseFileFailsTheReplay)
{
    testsupport::TempDir dir;
    const recordsession::SessionSummary recorded = recordTwentyFrames(dir);
    const fs::path poses = fs::path(recorded.folder) / "poseEstimation_driver.txt";
    std::vector<std::string> lines;
    {
        std::ifstream in(poses);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 22U); // header, count, twenty poses
    const struct {
        const char* what;
        std::size_t keep;
        bool notANumber;
    } cases[] = {
        {"cut after ten poses", 12, false},
        {"cut inside a line", 22, false},
        {"a pose that is not a number", 22, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(poses, std::ios::trunc);
            for (std::size_t i = 0; i < c.keep; ++i)
                out << (i + 1 == c.keep && c.keep == 22 && !c.notANumber ? lines[i].substr(0, 20)
                        : i == 5 && c.notANumber                         ? "0.1 0.2 nan 0 0 0 0 0 0 5"
                                                                         : lines[i])
                    << '\n';
        }
        scanpage::ScanOptions options = shortScan(dir, std::string());
        options.frames = 0;
        options.replay = recorded.folder;
        options.engineFolder = dir / "replay-engine";
        options.connectTimeout = 20s;
        EXPECT_THROW(scanpage::scanPage(options), scanpage::ScanError);
        EXPECT_FALSE(fs::exists(options.out));
    }
}

TEST(ScanPageTest, UnreachableScannerFailsWithAReasonAndWritesNothing)
{
    testsupport::TempDir dir;
    recordsession::SimulatedScanner scanner; // the transport looks in its folder, where nothing listens here
    scanpage::ScanOptions options = shortScan(dir, "02:51:50:00:00:99");
    options.connectTimeout = 20s;

    EXPECT_THROW(scanpage::scanPage(options), scanpage::ScanError);
    EXPECT_FALSE(fs::exists(options.out));
}

TEST(ScanPageTest, RefusesAFolderAsTheImageBeforeConnecting)
{
    testsupport::TempDir dir;
    fs::create_directories(dir / "scans/page.png");
    const scanpage::ScanOptions options = shortScan(dir, "02:51:50:00:00:99");
    EXPECT_THROW(scanpage::scanPage(options), scanpage::ScanError);
    EXPECT_TRUE(fs::is_directory(options.out));
}

} // namespace
