// The program scans the simulator's page under the named motion of the hand,
// and refuses a motion it does not know or one without the simulator.
#include <scannersim/PagePicture.h>
#include <scannersim/PageTruth.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun scanPage(const QStringList& arguments)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(QP_SCAN_PAGE_PROGRAM), arguments);
    ProgramRun run;
    if (!program.waitForFinished(300000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.output = program.readAll().toStdString();
    return run;
}

// The page of a scan of `page` under the whole of one motion, and its
// summary line.
struct MotionScan {
    QImage page;
    std::string summary;
};

MotionScan scanAlong(const testsupport::TempDir& dir, const QString& page, const QString& motion)
{
    const QString out = QString::fromStdString((dir / (motion.toStdString() + ".png")).string());
    const ProgramRun run = scanPage({QStringLiteral("--simulate"), QStringLiteral("--page"), page,
        QStringLiteral("--motion"), motion, QStringLiteral("--resolution"), QStringLiteral("4"),
        QStringLiteral("--timeout"), QStringLiteral("120"), QStringLiteral("--engine-folder"),
        QString::fromStdString((dir / "engine").string()), QStringLiteral("--out"), out});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return {QImage(out), run.output};
}

// Seconds the summary line says the scan ran; -1 when it says nothing.
double scannedSeconds(const std::string& summary)
{
    const std::size_t in = summary.rfind(" frames in ");
    return in == std::string::npos ? -1.0 : std::atof(summary.c_str() + in + 11);
}

TEST(ScanPageMotionTest, TheSimulatorsHandMovesAsAskedForTheWholeMovement)
{
    testsupport::TempHome home;
    testsupport::TempDir dir;
    // A small page, swept in seconds.
    const cv::Mat page
        = scannersim::drawPagePicture(scannersim::kPageDotsPerInch)(cv::Rect(0, 0, 1000, 1300));
    const QString file = QString::fromStdString((dir / "small.png").string());
    ASSERT_TRUE(cv::imwrite(file.toStdString(), page));
    // Without --seconds the scan lasts the movement: the sweep at twice the
    // speed takes about half the time of the whole sweep. (Not half the
    // frames: how many are registered depends on the machine's load.)
    double seconds[2] = {};
    const char* motions[2] = {"whole", "fast"};
    for (int i = 0; i < 2; ++i) {
        const MotionScan scan = scanAlong(dir, file, QString::fromLatin1(motions[i]));
        ASSERT_FALSE(scan.page.isNull()) << motions[i] << ": " << scan.summary;
        EXPECT_EQ(scan.summary.find("stopped early"), std::string::npos)
            << motions[i] << ": " << scan.summary;
        seconds[i] = scannedSeconds(scan.summary);
    }
    ASSERT_GT(seconds[0], 4.0) << "the whole sweep";
    EXPECT_NEAR(seconds[1] / seconds[0], 0.5, 0.1) << seconds[1] << " s against " << seconds[0] << " s";
}

// Frames the summary line says were registered; -1 when it says nothing.
int registeredFrames(const std::string& summary)
{
    const std::size_t from = summary.rfind(" from ");
    return from == std::string::npos ? -1 : std::atoi(summary.c_str() + from + 6);
}

// Every motion, cut short by --frames, scans the simulator's drawn page into
// a page of its own.
TEST(ScanPageMotionTest, EveryMotionScansTheDrawnPageIntoAPage)
{
    testsupport::TempHome home;
    testsupport::TempDir dir;
    for (const char* motion : {"whole", "serpentine", "fast", "hand"}) {
        const QString out = QString::fromStdString((dir / (std::string(motion) + ".png")).string());
        const ProgramRun run = scanPage({QStringLiteral("--simulate"), QStringLiteral("--motion"),
            QString::fromLatin1(motion), QStringLiteral("--frames"), QStringLiteral("25"),
            QStringLiteral("--resolution"), QStringLiteral("4"), QStringLiteral("--timeout"),
            QStringLiteral("120"), QStringLiteral("--engine-folder"),
            QString::fromStdString((dir / "engine").string()), QStringLiteral("--out"), out});
        EXPECT_EQ(run.exitCode, 0) << motion << ": " << run.output;
        EXPECT_GE(registeredFrames(run.output), 25) << motion << ": " << run.output;
        const QImage page(out);
        ASSERT_FALSE(page.isNull()) << motion;
        // Longer than one frame's view (640 camera pixels at 100 dpi): the
        // hand moved over the page.
        const double frameLength = 640.0 * 100 / scannersim::kPageDotsPerInch;
        EXPECT_GT(std::max(page.width(), page.height()), 1.25 * frameLength)
            << motion << ": " << page.width() << " x " << page.height();
    }
}

TEST(ScanPageMotionTest, AnUnknownMotionOrOneWithoutTheSimulatorIsRefused)
{
    testsupport::TempDir dir;
    const QString out = QString::fromStdString((dir / "page.png").string());
    const ProgramRun unknown = scanPage({QStringLiteral("--simulate"), QStringLiteral("--motion"),
        QStringLiteral("sideways"), QStringLiteral("--out"), out});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("--motion is whole, serpentine, fast or hand"), std::string::npos)
        << unknown.output;
    const ProgramRun replay
        = scanPage({QStringLiteral("--replay"), QString::fromStdString(dir.path().string()),
            QStringLiteral("--motion"), QStringLiteral("hand"), QStringLiteral("--out"), out});
    EXPECT_EQ(replay.exitCode, 2);
    EXPECT_NE(replay.output.find("--motion is for the simulator"), std::string::npos) << replay.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "page.png"));
}

} // namespace
