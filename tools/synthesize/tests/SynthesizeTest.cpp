// The property tree's JSON reader still declares Boost's old global placeholders.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS

#include "synthesize/SweepPlan.h"
#include "synthesize/SweepRecording.h"

#include <config/ConfigManager.h>
#include <device/hal/HalDummy.h>
#include <device/hwdata/UserData.h>
#include <device/record/HalReplayer.h>
#include <device/record/HalSynthesizer.h>
#include <scannersim/PagePicture.h>
#include <settings/TypedSettings.h>
#include <testsupport/TempDir.h>
#include <veneer/ErrorCodes.h>

#include <boost/property_tree/json_parser.hpp>
#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using Utilities::Types::Basic::pose2;

namespace {

// Runs with the configuration's built-in settings: the settings store
// follows the temporary home, which the program inherits too.
class SynthesizeTest : public ::testing::Test {
protected:
    SynthesizeTest()
    {
        platform::settings::setScopeFolder(QSettings::UserScope, QString());
        platform::settings::setScopeFolder(
            QSettings::SystemScope, QString::fromStdString((m_home.home() / "xdg-system").string()));
    }
    ~SynthesizeTest() override { platform::settings::setScopeFolder(QSettings::SystemScope, QString()); }

    static int run(const std::string& arguments)
    {
        const std::string command
            = std::string("'") + QP_SYNTHESIZE_PROGRAM + "' " + arguments + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static Utilities::UserData record(const cv::Size& frame, double pixelSize)
    {
        Utilities::UserData data;
        data.roiParams().setRoi(0, 0, frame.width, frame.height);
        data.undistortionParams().setPixelSize(pixelSize);
        return data;
    }

    testsupport::TempDir dir;

private:
    testsupport::TempHome m_home;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The whole-page plan is the scanner simulator's sweep: its views reach every
// part of the page, and each view is where that sweep puts the camera.
TEST_F(SynthesizeTest, TheWholePagePlanSeesEveryPartOfThePage)
{
    synthesize::SweepSettings sweep;
    sweep.resolution = 100;
    sweep.pageSize = cv::Size(827, 1169);
    sweep.frameSize = cv::Size(97, 194); // the simulated camera's 320 x 640 at 100 dpi
    sweep.pixelSize = 0.0254 / 100;
    sweep.frames = 0;
    const synthesize::SweepPlan plan = synthesize::planWholePageSweep(sweep);
    ASSERT_GT(plan.motions.size(), 100u);
    cv::Mat seen = cv::Mat::zeros(sweep.pageSize, CV_8U);
    for (std::size_t k = 0; k < plan.motions.size(); ++k) {
        const synthesize::PageView view = synthesize::viewOf(plan, k, sweep);
        const cv::RotatedRect footprint(view.centre, cv::Size2f(97, 194), float(view.angle * 180 / M_PI));
        cv::Point2f corners[4];
        footprint.points(corners);
        std::vector<cv::Point> polygon(corners, corners + 4);
        cv::fillConvexPoly(seen, polygon, cv::Scalar(255));
    }
    // Every page pixel but a sliver along the edges where the hand's tilt shows the desk.
    EXPECT_GT(cv::countNonZero(seen), 0.995 * sweep.pageSize.area());
}

TEST_F(SynthesizeTest, ThePlannedSweepIsTheOneTheSynthesizerRenders)
{
    synthesize::SweepSettings sweep;
    sweep.resolution = 100;
    sweep.pageSize = cv::Size(827, 1169);
    sweep.frameSize = cv::Size(120, 80);
    sweep.pixelSize = 0.0254 / 100;
    sweep.frames = 40;
    sweep.speed = 0.05;
    const synthesize::SweepPlan plan = synthesize::planSerpentineSweep(sweep);
    ASSERT_EQ(plan.motions.size(), 40u);
    EXPECT_EQ(plan.motions[0].pose, pose2{});

    // The first view is centred where the sweep starts, a frame's half diagonal from the corner.
    const synthesize::PageView first = synthesize::viewOf(plan, 0, sweep);
    const double margin = 0.5 * std::hypot(120, 80) + 8.0;
    EXPECT_NEAR(first.centre.x, margin, 1e-9);
    EXPECT_NEAR(first.centre.y, margin, 1e-9);

    cv::imwrite((dir / "content.png").string(), scannersim::drawPagePicture(100));
    std::ofstream(dir / "content_info.json") << R"({"resolution": 100})";
    boost::property_tree::ptree motion;
    motion.put("initialPose.x", plan.initialX);
    motion.put("initialPose.y", plan.initialY);
    motion.put("initialPose.phi", plan.initialPhi);
    Hal::HalSynthesizer::TruePoseList truePoses;
    Utilities::ManualWallClock clock;
    Hal::HalSynthesizer synthesizer(std::make_shared<Hal::HalDummy>(120, 80),
        record(sweep.frameSize, sweep.pixelSize), QString::fromStdString(dir.path().string()), plan.motions,
        motion, truePoses, clock);
    Hal::ImageSlot slot;
    for (std::size_t k = 0; k < plan.motions.size(); ++k) {
        ASSERT_EQ(synthesizer.getFrontImage(slot, false, true), 0);
        EXPECT_NEAR(truePoses[k].x, plan.truePoses[k].x, 1e-12);
        EXPECT_NEAR(truePoses[k].y, plan.truePoses[k].y, 1e-12);
        EXPECT_NEAR(truePoses[k].phi, plan.truePoses[k].phi, 1e-12);
        // The map's rotation is the view's turn, its offset the content
        // position of frame pixel (0, 0).
        const synthesize::PageView view = synthesize::viewOf(plan, k, sweep);
        EXPECT_NEAR(synthesizer.contentAngle(), -view.angle, 1e-9);
        const cv::Point2d half(59.5, 39.5);
        const cv::Point2d corner = view.centre
            - cv::Point2d(std::cos(view.angle) * half.x - std::sin(view.angle) * half.y,
                std::sin(view.angle) * half.x + std::cos(view.angle) * half.y);
        EXPECT_NEAR(synthesizer.contentOffset().x, corner.x, 1e-6);
        EXPECT_NEAR(synthesizer.contentOffset().y, corner.y, 1e-6);
    }
    // A steady sweep: about 0.05 m/s over 30 frames a second.
    const double travelled = std::hypot(
        plan.truePoses[20].x - plan.truePoses[10].x, plan.truePoses[20].y - plan.truePoses[10].y);
    EXPECT_NEAR(travelled, 0.05 * 10 / 30, 0.05 * 10 / 30 * 0.05);
}

TEST_F(SynthesizeTest, TheProgramWritesARecordingThatReplaysAndResynthesises)
{
    const fs::path out = dir / "sweep";
    ASSERT_EQ(run("--output '" + out.string() + "' --resolution 100 --frames 6 --width 64 --height 48"), 0);
    for (const char* name : {"0000.bmp", "0005.bmp", "poseEstimation_driver.txt", "sensorData.txt",
             "groundTruthPoses.txt", "content.png", "content_info.json", "motion_info.json",
             "poseEstimation_preprocessor.txt", "poseEstimation_fastTrack.txt", "synthesis_info.json"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    EXPECT_FALSE(fs::exists(out / "0006.bmp"));

    // The recording replays.
    Hal::PoseImageList frames;
    Hal::loadImageSequence(out.string(), Hal::RecordingFiles::kDriverPoses, frames, true);
    ASSERT_EQ(frames.size(), 6u);
    Utilities::ManualWallClock clock;
    Hal::HalReplayer replayer(std::make_shared<Hal::HalDummy>(64, 48), frames, clock);
    Hal::ImageSlot slot;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(replayer.getFrontImage(slot, false, true), 0);
        EXPECT_EQ(slot->frameNumber(), i);
        EXPECT_EQ(slot->getWidth(), 64);
        EXPECT_EQ(slot->image().image().channels(), 4);
    }
    EXPECT_EQ(replayer.getFrontImage(slot, false, true), pb_utilities::ErrorCodes::HAL_NO_MORE_IMAGES_ERROR);

    Hal::CovPoseList truth;
    Hal::readCovPoseFile((out / "groundTruthPoses.txt").string(), truth);
    ASSERT_EQ(truth.size(), 6u);
    const std::string sensor = readFile(out / "sensorData.txt");
    EXPECT_EQ(sensor.rfind("sensor_data\n6\nSensorDataSynthetic\nid dx dy dphi\n", 0), 0u);
    EXPECT_EQ(std::count(sensor.begin(), sensor.end(), '\n'), 4 + 6);

    // The folder is a content and motion folder: the synthesizer makes the
    // same frames and poses from it, with the same settings.
    Hal::CovPoseList motions;
    Hal::readCovPoseFile((out / "poseEstimation_fastTrack.txt").string(), motions);
    boost::property_tree::ptree motion;
    boost::property_tree::read_json((out / "motion_info.json").string(), motion);
    Hal::HalSynthesizer::TruePoseList truePoses;
    Hal::HalSynthesizer synthesizer(std::make_shared<Hal::HalDummy>(64, 48),
        record(cv::Size(64, 48), 0.0254 / 100), QString::fromStdString(out.string()), motions, motion,
        truePoses, clock);
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(synthesizer.getFrontImage(slot, false, true), 0);
        EXPECT_EQ(cv::norm(slot->image().image().mat(), frames[i]->image().image().mat(), cv::NORM_INF), 0.0)
            << "frame " << i;
        EXPECT_NEAR(slot->pose().pose.x, frames[i]->pose().pose.x, 1e-9);
        EXPECT_NEAR(slot->pose().pose.phi, frames[i]->pose().pose.phi, 1e-7);
        EXPECT_NEAR(truePoses[i].x, truth[i].pose.x, 1e-12);
        EXPECT_NEAR(truePoses[i].y, truth[i].pose.y, 1e-12);
    }
}

TEST_F(SynthesizeTest, TheProgramRefusesWhatItCannotUse)
{
    fs::create_directories(dir / "full");
    std::ofstream(dir / "full" / "keep.txt") << "mine";
    EXPECT_EQ(run("--output '" + (dir / "full").string() + "' --resolution 100 --frames 2"), 1);
    EXPECT_EQ(readFile(dir / "full" / "keep.txt"), "mine");
    EXPECT_EQ(
        run("--output '" + (dir / "a").string() + "' --content '" + (dir / "none.png").string() + "'"), 1);
    EXPECT_EQ(run("--output '" + (dir / "b").string() + "' --resolution 100 --width 4000 --frames 2"), 1);
    EXPECT_EQ(run("--resolution 100"), 2);
}
