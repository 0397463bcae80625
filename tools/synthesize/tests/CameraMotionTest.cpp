// The motion a synthesised recording reports for each frame is the camera's,
// as the scanner's laser-and-gyro sensor gives it, under every hand motion:
// the synthesizer turns its frame about the frame's corner, not about the
// camera, so wherever the hand turns its own motion is not the camera's.
// The camera's true path is worked out here from the synthesizer's own true
// poses (groundTruthPoses.txt) and the frame's geometry, independently of
// the plan's.
#include "synthesize/SweepPlan.h"
#include "synthesize/SweepRecording.h"

#include "BuiltInSettings.h"

#include <device/hwdata/UserData.h>
#include <device/record/MouseNoise.h>
#include <device/record/RecordingFolder.h>
#include <scannersim/HandMotions.h>
#include <scannersim/PagePicture.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using Utilities::Types::Basic::pose2;

namespace {

constexpr int kResolution = 100;
constexpr double kPixelSize = 0.0254 / kResolution;
// Three seconds of each motion: on this small page, its first strokes and
// the turns between them.
constexpr int kFrames = 90;

// A rigid map of the plane: point p goes to R(angle) p + shift.
struct Rigid {
    double angle = 0.0;
    cv::Point2d shift;

    cv::Point2d operator()(const cv::Point2d& p) const
    {
        const double c = std::cos(angle), s = std::sin(angle);
        return {c * p.x - s * p.y + shift.x, s * p.x + c * p.y + shift.y};
    }
    Rigid inverse() const
    {
        const Rigid turn{-angle, {}};
        const cv::Point2d back = turn(shift);
        return {-angle, -back};
    }
    Rigid then(const Rigid& outer) const { return {angle + outer.angle, outer(shift)}; }
};

pose2 asPose(const Rigid& r)
{
    return {r.shift.x, r.shift.y, std::remainder(r.angle, 2 * M_PI)};
}

Rigid asRigid(const pose2& p)
{
    return {p.phi, {p.x, p.y}};
}

// Where the camera is on the page (metres) for every frame, from the
// synthesizer's true poses: each relative motion moves its frame's corner,
// frame pixel (0, height), along the frame's axes and turns the frame about
// it; the frame turned a quarter clockwise is the camera's view, whose pixel
// (u, v) the engine puts at pixel size times (u + 1/2 - top + bottom, v + 1/2).
std::vector<Rigid> cameraOnPage(const synthesize::SweepPlan& plan, const Hal::CovPoseList& truth,
    const cv::Size& frame, const Utilities::UserData& calibration)
{
    const double s = kResolution / 0.0254; // content pixels per metre
    const double h = frame.height;
    const QList<int> clip = calibration.colorParams().clipOffsetList();
    const double top = clip.size() == 4 ? clip[1] : 0, bottom = clip.size() == 4 ? clip[3] : 0;
    const double a0 = plan.initialPhi;
    const cv::Point2d offset0(plan.initialX * s, plan.initialY * s);
    const cv::Point2d corner0 = offset0 + cv::Point2d(h * std::sin(a0), h * std::cos(a0));
    const Rigid cornerTurn{-M_PI / 2 - a0, {}};
    std::vector<Rigid> placements;
    for (const auto& pose : truth) {
        const double a = a0 - pose.pose.phi;
        const cv::Point2d corner = corner0 + cornerTurn(cv::Point2d(pose.pose.x, pose.pose.y) / kPixelSize);
        const cv::Point2d offset = corner - cv::Point2d(h * std::sin(a), h * std::cos(a));
        // Camera metres -> view pixel -> frame pixel -> content pixel -> page metres.
        const auto place = [&](const cv::Point2d& camera) {
            const double u = camera.x / kPixelSize - 0.5 + top - bottom, v = camera.y / kPixelSize - 0.5;
            const double x = v, y = h - 1 - u;
            return (cv::Point2d(std::cos(a) * x + std::sin(a) * y, -std::sin(a) * x + std::cos(a) * y)
                       + offset)
                / s;
        };
        const cv::Point2d origin = place({0, 0});
        const cv::Point2d along = place({1, 0}) - origin;
        placements.push_back({std::atan2(along.y, along.x), origin});
    }
    return placements;
}

// Motions chained from the first frame: the pose of every frame's camera
// in the first one's.
std::vector<Rigid> chained(const std::vector<pose2>& motions)
{
    std::vector<Rigid> path;
    Rigid at;
    for (const pose2& m : motions) {
        at = asRigid(m).then(at);
        path.push_back(at);
    }
    return path;
}

// Runs with the configuration's built-in settings.
class CameraMotionTest : public ::testing::TestWithParam<scannersim::MotionKind> {
protected:
    // What the recording says of every frame: the motion it reports, the
    // motion a perfect sensor reads (sensorData.txt) and the synthesizer's
    // true pose.
    struct Recorded {
        Hal::CovPoseList reported;
        std::vector<pose2> sensed;
        Hal::CovPoseList truth;
    };

    Recorded write(const synthesize::SweepPlan& plan, bool noise, const std::string& name)
    {
        synthesize::RecordingSettings settings;
        settings.folder = (dir / name).string();
        settings.content = m_page;
        settings.resolution = kResolution;
        settings.pixelSize = kPixelSize;
        settings.plan = plan;
        settings.mouseNoise = noise;
        EXPECT_EQ(synthesize::writeSweepRecording(settings), plan.motions.size());
        Recorded r;
        Hal::readCovPoseFile((dir / name / Hal::RecordingFiles::kDriverPoses).string(), r.reported);
        Hal::readCovPoseFile((dir / name / synthesize::SweepFiles::kGroundTruth).string(), r.truth);
        std::ifstream in(dir / name / Hal::RecordingFiles::kSensorData);
        std::string line;
        for (int header = 0; header < 4; ++header)
            std::getline(in, line);
        long id = 0;
        pose2 m;
        while (in >> id >> m.x >> m.y >> m.phi)
            r.sensed.push_back(m);
        return r;
    }

    testsupport::TempDir dir;
    const cv::Mat m_page = scannersim::drawPagePicture(kResolution);

private:
    synthesizetest::BuiltInSettings m_settings;
};

TEST_P(CameraMotionTest, TheReadingsChainToTheCamerasPathExactlyOrWithinTheMouseNoise)
{
    synthesize::SweepSettings sweep;
    sweep.resolution = kResolution;
    sweep.pageSize = m_page.size();
    sweep.pixelSize = kPixelSize;
    sweep.frames = kFrames;
    const synthesize::SweepPlan plan
        = synthesize::planAlong(*scannersim::handMotion(GetParam(), m_page.size()), sweep);
    const Utilities::UserData calibration = synthesize::calibrationFor(sweep.frameSize, kPixelSize);

    const Recorded quiet = write(plan, false, "quiet");
    const Recorded noisy = write(plan, true, "noisy");
    ASSERT_EQ(quiet.truth.size(), plan.motions.size());
    ASSERT_EQ(noisy.truth.size(), plan.motions.size());

    // The camera's true motion to every frame, zero for the first.
    const std::vector<Rigid> placements = cameraOnPage(plan, quiet.truth, sweep.frameSize, calibration);
    std::vector<pose2> camera{pose2{}};
    double turned = 0.0;
    for (std::size_t k = 1; k < placements.size(); ++k) {
        camera.push_back(asPose(placements[k].then(placements[k - 1].inverse())));
        turned = std::max(
            turned, std::hypot(camera[k].x - plan.motions[k].pose.x, camera[k].y - plan.motions[k].pose.y));
    }
    // The synthesizer's own motion is not the camera's: the check means
    // something for this motion.
    ASSERT_GT(turned, 1e-6);

    // The sensor's readings, with or without the noise on the reported
    // motion, are the camera's motion, and chained they are its path.
    for (const Recorded* r : {&quiet, &noisy}) {
        ASSERT_EQ(r->sensed.size(), camera.size());
        for (std::size_t k = 0; k < camera.size(); ++k) {
            EXPECT_NEAR(r->sensed[k].x, camera[k].x, 1e-13) << "frame " << k;
            EXPECT_NEAR(r->sensed[k].y, camera[k].y, 1e-13) << "frame " << k;
            EXPECT_NEAR(r->sensed[k].phi, camera[k].phi, 1e-13) << "frame " << k;
        }
        const std::vector<Rigid> path = chained(r->sensed);
        for (std::size_t k = 0; k < path.size(); ++k) {
            const pose2 truth = asPose(placements[k].then(placements[0].inverse()));
            EXPECT_NEAR(path[k].shift.x, truth.x, 1e-11) << "frame " << k;
            EXPECT_NEAR(path[k].shift.y, truth.y, 1e-11) << "frame " << k;
            EXPECT_NEAR(std::remainder(path[k].angle - truth.phi, 2 * M_PI), 0.0, 1e-11) << "frame " << k;
        }
    }

    // The reported motion keeps six digits in its file. Without the noise it
    // is the camera's motion; with it, from the second frame on, the
    // camera's motion and one row of the noise table, on the same frames.
    const auto sixDigits = [](double value) { return 5e-6 * std::abs(value) + 1e-15; };
    ASSERT_EQ(quiet.reported.size(), camera.size());
    ASSERT_EQ(noisy.reported.size(), camera.size());
    for (std::size_t k = 0; k < camera.size(); ++k) {
        const pose2& r = quiet.reported[k].pose;
        EXPECT_NEAR(r.x, camera[k].x, sixDigits(r.x)) << "frame " << k;
        EXPECT_NEAR(r.y, camera[k].y, sixDigits(r.y)) << "frame " << k;
        EXPECT_NEAR(r.phi, camera[k].phi, sixDigits(r.phi)) << "frame " << k;
        ASSERT_EQ(noisy.truth[k].pose, quiet.truth[k].pose) << "frame " << k;
    }
    EXPECT_EQ(noisy.reported[0].pose, pose2{});
    const auto& table = Hal::mouseNoiseTable();
    for (std::size_t k = 1; k < camera.size(); ++k) {
        const pose2& r = noisy.reported[k].pose;
        const pose2 off = r - camera[k];
        const bool aRow = std::any_of(table.begin(), table.end(), [&](const Hal::MouseNoise& row) {
            return std::abs(off.x - row.dx) <= sixDigits(r.x) && std::abs(off.y - row.dy) <= sixDigits(r.y)
                && std::abs(off.phi - row.dphi) <= sixDigits(r.phi);
        });
        EXPECT_TRUE(aRow) << "frame " << k << " off by " << off.x << ", " << off.y << ", " << off.phi;
    }
}

INSTANTIATE_TEST_SUITE_P(Motions, CameraMotionTest, ::testing::ValuesIn(scannersim::allMotionKinds()),
    [](const ::testing::TestParamInfo<scannersim::MotionKind>& info) {
        return scannersim::motionKindName(info.param);
    });

} // namespace
