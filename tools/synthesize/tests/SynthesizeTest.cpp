// The property tree's JSON reader still declares Boost's old global placeholders.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS

#include "synthesize/SweepPlan.h"
#include "synthesize/SweepRecording.h"

#include "BuiltInSettings.h"

#include <config/ConfigManager.h>
#include <config/ConfigSynthesizer.h>
#include <device/hal/HalDummy.h>
#include <device/hwdata/UserData.h>
#include <device/record/HalReplayer.h>
#include <device/record/HalSynthesizer.h>
#include <device/record/MouseNoise.h>
#include <device/record/RecordingFolder.h>
#include <scannersim/CameraModel.h>
#include <scannersim/FrameRenderer.h>
#include <scannersim/HandMotions.h>
#include <scannersim/PagePicture.h>
#include <scannersim/SimulatedCalibration.h>
#include <testsupport/TempDir.h>
#include <veneer/ErrorCodes.h>

#include <boost/property_tree/json_parser.hpp>
#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using Utilities::Types::Basic::pose2;

namespace {

// Runs with the configuration's built-in settings, as does the program.
class SynthesizeTest : public ::testing::Test {
protected:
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
    synthesizetest::BuiltInSettings m_settings;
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
// part of the page.
TEST_F(SynthesizeTest, TheWholePagePlanSeesEveryPartOfThePage)
{
    synthesize::SweepSettings sweep;
    sweep.resolution = 100;
    sweep.pageSize = cv::Size(827, 1169);
    sweep.frameSize = cv::Size(194, 97); // the simulated scanner's 640 x 320 at 100 dpi
    sweep.pixelSize = 0.0254 / 100;
    sweep.frames = 0;
    const synthesize::SweepPlan plan = synthesize::planWholePageSweep(sweep);
    ASSERT_GT(plan.motions.size(), 100u);
    ASSERT_EQ(plan.views.size(), plan.motions.size());
    cv::Mat seen = cv::Mat::zeros(sweep.pageSize, CV_8U);
    for (const scannersim::PagePose& view : plan.views) {
        // The view is the frame's transpose: 97 wide, 194 tall.
        const cv::RotatedRect footprint(
            cv::Point2f(float(view.x), float(view.y)), cv::Size2f(97, 194), float(view.phi * 180 / M_PI));
        cv::Point2f corners[4];
        footprint.points(corners);
        std::vector<cv::Point> polygon(corners, corners + 4);
        cv::fillConvexPoly(seen, polygon, cv::Scalar(255));
    }
    // Every page pixel but a sliver along the edges where the hand's tilt shows the desk.
    EXPECT_GT(cv::countNonZero(seen), 0.995 * sweep.pageSize.area());
}

// The synthesizer's frames are the simulated scanner's: turned a quarter
// clockwise, each is the view the simulator's renderer draws at the planned
// pose, and each motion is the one the scanner's motion sensor reports for
// that step (one frame-and-motion model for both).
TEST_F(SynthesizeTest, ThePlannedFramesAndMotionsAreTheSimulatedScannersOwn)
{
    synthesize::SweepSettings sweep;
    sweep.resolution = 100;
    sweep.pageSize = cv::Size(827, 1169);
    sweep.pixelSize = 0.0254 / 100;
    sweep.frames = 40;
    sweep.speed = 0.05;
    sweep.wobble = 0.08; // a strong wobble: the turns matter
    const synthesize::SweepPlan plan = synthesize::planSerpentineSweep(sweep);
    ASSERT_EQ(plan.motions.size(), 40u);
    EXPECT_EQ(plan.motions[0].pose, pose2{});

    const cv::Mat page = scannersim::drawPagePicture(100);
    cv::imwrite((dir / "content.png").string(), page);
    std::ofstream(dir / "content_info.json") << R"({"resolution": 100})";
    boost::property_tree::ptree motion;
    motion.put("initialPose.x", plan.initialX);
    motion.put("initialPose.y", plan.initialY);
    motion.put("initialPose.phi", plan.initialPhi);
    const auto config = Utilities::ConfigManager::instance()->getConfigSynthesizer();
    config->set(Utilities::ConfigSynthesizer::keys().imageSmoothingEnabled, false, false);
    config->set(Utilities::ConfigSynthesizer::keys().mouseNoiseEnabled, false, false);
    Utilities::UserData calibration = scannersim::simulatedCalibration();
    calibration.undistortionParams().setPixelSize(sweep.pixelSize);
    const cv::Point2d centre = scannersim::cameraCentre(calibration);
    Hal::HalSynthesizer::TruePoseList truePoses;
    Utilities::ManualWallClock clock;
    Hal::HalSynthesizer synthesizer(std::make_shared<Hal::HalDummy>(640, 320), calibration,
        QString::fromStdString(dir.path().string()), plan.motions, motion, truePoses, clock);
    scannersim::AffineWarpRenderer renderer(page);
    Hal::ImageSlot slot;
    cv::Mat view, drawn(640, 320, CV_8UC3), gray, drawnGray;
    for (std::size_t k = 0; k < plan.motions.size(); ++k) {
        ASSERT_EQ(synthesizer.getFrontImage(slot, false, true), 0);
        EXPECT_NEAR(truePoses[k].x, plan.truePoses[k].x, 1e-12);
        EXPECT_NEAR(truePoses[k].phi, plan.truePoses[k].phi, 1e-12);
        cv::rotate(slot->image().image().mat(), view, cv::ROTATE_90_CLOCKWISE);
        ASSERT_EQ(view.size(), cv::Size(320, 640));
        renderer.render(plan.views[k], drawn);
        cv::cvtColor(view, gray, cv::COLOR_BGRA2GRAY);
        cv::cvtColor(drawn, drawnGray, cv::COLOR_BGR2GRAY);
        cv::Mat a, b;
        gray.convertTo(a, CV_64F);
        drawnGray.convertTo(b, CV_64F);
        const cv::Point2d shift = cv::phaseCorrelate(a, b);
        EXPECT_LT(std::hypot(shift.x, shift.y), 0.1) << "frame " << k;
        EXPECT_LT(cv::norm(gray, drawnGray, cv::NORM_L1) / gray.total(), 6.0) << "frame " << k;
    }
    // The camera's motions, composed from the first frame on, take the
    // first view's centre to every later view's.
    ASSERT_EQ(plan.cameraMotions.size(), plan.views.size());
    pose2 composed{}; // camera frame k in camera frame 0, metres
    const scannersim::PagePose& first = plan.views[0];
    for (std::size_t k = 1; k < plan.views.size(); ++k) {
        const pose2& m = plan.cameraMotions[k];
        composed = {composed.x + std::cos(composed.phi) * m.x - std::sin(composed.phi) * m.y,
            composed.y + std::sin(composed.phi) * m.x + std::cos(composed.phi) * m.y, composed.phi + m.phi};
        // The centre of view k in camera frame 0, then on the page.
        const cv::Point2d inFirst(
            composed.x + std::cos(composed.phi) * centre.x - std::sin(composed.phi) * centre.y,
            composed.y + std::sin(composed.phi) * centre.x + std::cos(composed.phi) * centre.y);
        const cv::Point2d d = (inFirst - centre) / sweep.pixelSize;
        EXPECT_NEAR(first.x + std::cos(first.phi) * d.x - std::sin(first.phi) * d.y, plan.views[k].x, 1e-6)
            << k;
        EXPECT_NEAR(first.y + std::sin(first.phi) * d.x + std::cos(first.phi) * d.y, plan.views[k].y, 1e-6)
            << k;
        EXPECT_NEAR(first.phi + composed.phi, plan.views[k].phi, 1e-9) << k;
    }
    config->resetProperty(Utilities::ConfigSynthesizer::keys().imageSmoothingEnabled);
    config->resetProperty(Utilities::ConfigSynthesizer::keys().mouseNoiseEnabled);
    // A steady sweep along the first row: 0.05 m/s over 30 frames a second.
    const double travelled = std::hypot(plan.views[4].x - plan.views[1].x, plan.views[4].y - plan.views[1].y);
    EXPECT_NEAR(travelled * sweep.pixelSize, 0.05 * 3 / 30, 0.05 * 3 / 30 * 0.05);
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
    cv::Mat view, delivered;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(synthesizer.getFrontImage(slot, false, true), 0);
        // The recording holds the scanner's frame: the transpose of the
        // view, which is the synthesizer's frame turned a quarter clockwise.
        cv::rotate(slot->image().image().mat(), view, cv::ROTATE_90_CLOCKWISE);
        cv::transpose(view, delivered);
        EXPECT_EQ(cv::norm(delivered, frames[i]->image().image().mat(), cv::NORM_INF), 0.0) << "frame " << i;
        EXPECT_NEAR(slot->pose().pose.phi, frames[i]->pose().pose.phi, 1e-7);
        EXPECT_NEAR(truePoses[i].x, truth[i].pose.x, 1e-12);
        EXPECT_NEAR(truePoses[i].y, truth[i].pose.y, 1e-12);
    }
}

// Without the mouse noise every frame reports its true motion; with it, the
// frames from the second on carry a row of the noise table more. Either way
// the recording names the wireless scanner, whose frames the engine
// transposes back.
TEST_F(SynthesizeTest, TheMouseNoiseIsASwitchAndTheRecordingIsTheWirelessScanners)
{
    const fs::path quiet = dir / "quiet";
    const fs::path noisy = dir / "noisy";
    ASSERT_EQ(
        run("--output '" + quiet.string() + "' --resolution 100 --frames 30 --speed 0.05 --no-mouse-noise"),
        0);
    ASSERT_EQ(run("--output '" + noisy.string() + "' --resolution 100 --frames 30 --speed 0.05"), 0);
    EXPECT_NE(readFile(quiet / "info.txt").find("4"), std::string::npos) << readFile(quiet / "info.txt");
    const cv::Mat frame = cv::imread((quiet / "0000.bmp").string(), cv::IMREAD_UNCHANGED);
    EXPECT_EQ(frame.size(), cv::Size(640, 320));

    synthesize::SweepSettings sweep;
    sweep.resolution = 100;
    sweep.pageSize = scannersim::drawPagePicture(100).size();
    sweep.pixelSize = 0.0254 / 100;
    sweep.frames = 30;
    sweep.speed = 0.05;
    const synthesize::SweepPlan plan = synthesize::planSerpentineSweep(sweep);
    Hal::CovPoseList quietPoses, noisyPoses;
    Hal::readCovPoseFile((quiet / "poseEstimation_driver.txt").string(), quietPoses);
    Hal::readCovPoseFile((noisy / "poseEstimation_driver.txt").string(), noisyPoses);
    ASSERT_EQ(quietPoses.size(), 30u);
    ASSERT_EQ(noisyPoses.size(), 30u);
    double noise = 0.0;
    for (std::size_t k = 0; k < 30; ++k) {
        // The pose file keeps six digits.
        EXPECT_NEAR(quietPoses[k].pose.x, plan.cameraMotions[k].x, 1e-8) << k;
        EXPECT_NEAR(quietPoses[k].pose.y, plan.cameraMotions[k].y, 1e-8) << k;
        EXPECT_NEAR(quietPoses[k].pose.phi, plan.cameraMotions[k].phi, 1e-8) << k;
        noise += std::hypot(
            noisyPoses[k].pose.x - quietPoses[k].pose.x, noisyPoses[k].pose.y - quietPoses[k].pose.y);
    }
    EXPECT_EQ(noisyPoses[0].pose, quietPoses[0].pose);
    // The table's rows move about half a millimetre on average.
    EXPECT_GT(noise / 29, 1e-4);
    EXPECT_LT(noise / 29, 2e-3);
    EXPECT_NE(
        readFile(quiet / "synthesis_info.json").find("\"mouseNoiseEnabled\": false"), std::string::npos);
}

// Motions chained in the camera frame, from the origin: each one the pose of
// the next frame in the frame before.
std::vector<pose2> chained(const std::vector<pose2>& motions)
{
    std::vector<pose2> path;
    pose2 at{};
    for (const pose2& m : motions) {
        const double c = std::cos(at.phi), s = std::sin(at.phi);
        at = {at.x + c * m.x - s * m.y, at.y + s * m.x + c * m.y, at.phi + m.phi};
        path.push_back(at);
    }
    return path;
}

// A hand that turns sharply, given to the program as the synthesizer's own
// motions in a path file: the sensor still reports the camera's motion,
// which differs from the synthesizer's wherever the hand turns. Without the
// mouse noise the chained readings are the camera's path; with it each
// reading is off the camera's motion by one row of the noise table.
TEST_F(SynthesizeTest, APathFileIsReportedAsTheCamerasMotionWithOrWithoutTheMouseNoise)
{
    synthesize::SweepSettings sweep;
    sweep.resolution = 100;
    sweep.pageSize = scannersim::drawPagePicture(100).size();
    sweep.pixelSize = 0.0254 / 100;
    sweep.frames = 60; // the first stroke, a sharp turn and most of the second
    const synthesize::SweepPlan plan = synthesize::planAlong(
        *scannersim::handMotion(scannersim::MotionKind::HandPath, sweep.pageSize), sweep);
    ASSERT_EQ(plan.motions.size(), 60U);

    // The plan of the path file is the plan the path was made from.
    const synthesize::SweepPlan again
        = synthesize::planFromMotions(plan.initialX, plan.initialY, plan.initialPhi, plan.motions, sweep);
    ASSERT_EQ(again.views.size(), plan.views.size());
    double turned = 0.0;
    for (std::size_t k = 0; k < plan.views.size(); ++k) {
        EXPECT_NEAR(again.views[k].x, plan.views[k].x, 1e-6) << k;
        EXPECT_NEAR(again.views[k].y, plan.views[k].y, 1e-6) << k;
        EXPECT_NEAR(again.views[k].phi, plan.views[k].phi, 1e-9) << k;
        EXPECT_NEAR(again.cameraMotions[k].x, plan.cameraMotions[k].x, 1e-10) << k;
        EXPECT_NEAR(again.cameraMotions[k].y, plan.cameraMotions[k].y, 1e-10) << k;
        turned = std::max(turned,
            std::hypot(plan.cameraMotions[k].x - plan.motions[k].pose.x,
                plan.cameraMotions[k].y - plan.motions[k].pose.y));
    }
    // Where the hand turns, the synthesizer's own motion is not the camera's.
    ASSERT_GT(turned, 1e-5);

    Hal::saveCovPoseList(dir.path().string(), "hand.txt", plan.motions);
    char initial[128];
    std::snprintf(
        initial, sizeof initial, "%.17g,%.17g,%.17g", plan.initialX, plan.initialY, plan.initialPhi);
    const fs::path quiet = dir / "quiet";
    const fs::path noisy = dir / "noisy";
    const std::string common
        = " --resolution 100 --path '" + (dir / "hand.txt").string() + "' --initial " + initial;
    ASSERT_EQ(run("--output '" + quiet.string() + "'" + common + " --no-mouse-noise"), 0);
    ASSERT_EQ(run("--output '" + noisy.string() + "'" + common), 0);
    Hal::CovPoseList quietPoses, noisyPoses;
    Hal::readCovPoseFile((quiet / "poseEstimation_driver.txt").string(), quietPoses);
    Hal::readCovPoseFile((noisy / "poseEstimation_driver.txt").string(), noisyPoses);
    ASSERT_EQ(quietPoses.size(), 60U);
    ASSERT_EQ(noisyPoses.size(), 60U);

    std::vector<pose2> readings;
    for (const auto& pose : quietPoses)
        readings.push_back(pose.pose);
    const std::vector<pose2> sensed = chained(readings);
    const std::vector<pose2> camera = chained(plan.cameraMotions);
    for (std::size_t k = 0; k < sensed.size(); ++k) {
        // The pose files keep eight decimals of each motion, the path file's
        // as the recording's: their rounding adds up along the path.
        EXPECT_NEAR(sensed[k].x, camera[k].x, 1e-7) << k;
        EXPECT_NEAR(sensed[k].y, camera[k].y, 1e-7) << k;
        EXPECT_NEAR(sensed[k].phi, camera[k].phi, 1e-6) << k;
    }

    const auto& table = Hal::mouseNoiseTable();
    EXPECT_EQ(noisyPoses[0].pose, quietPoses[0].pose);
    for (std::size_t k = 1; k < noisyPoses.size(); ++k) {
        const pose2 off = noisyPoses[k].pose - quietPoses[k].pose;
        const bool aRow = std::any_of(table.begin(), table.end(), [&](const Hal::MouseNoise& row) {
            return std::abs(off.x - row.dx) < 1e-8 && std::abs(off.y - row.dy) < 1e-8
                && std::abs(off.phi - row.dphi) < 1e-7;
        });
        EXPECT_TRUE(aRow) << "frame " << k << " off by " << off.x << ", " << off.y << ", " << off.phi;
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
