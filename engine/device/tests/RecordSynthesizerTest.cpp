#include "HalTestSupport.h"
#include "HwdataTestSupport.h"

#include <device/hwdata/UserData.h>
#include <device/record/HalSynthesizer.h>
#include <device/record/MouseNoise.h>

#include <config/ConfigManager.h>
#include <config/ConfigSynthesizer.h>
#include <testsupport/RecordingLog.h>
#include <testsupport/TempDir.h>
#include <veneer/ErrorCodes.h>

#include <boost/property_tree/exceptions.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <random>

using namespace Hal;
using haltest::motion;
using Utilities::ConfigSynthesizer;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;
namespace codes = pb_utilities::ErrorCodes;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Metres per frame pixel: the content's own pixel size at 350 dots per inch.
constexpr double kPixelSize = 0.0254 / 350.0;

cv::Point2d rotate(double angle, const cv::Point2d& v)
{
    return {std::cos(angle) * v.x - std::sin(angle) * v.y, std::sin(angle) * v.x + std::cos(angle) * v.y};
}

// Where content point p appears in the frame of true pose t, for the initial
// angle a0 and offset o0 (the geometry the synthesizer's header states).
cv::Point2d predictedPosition(const cv::Point2d& p, const pose2& t, double a0, const cv::Point2d& o0)
{
    const cv::Point2d c(0.0, kHeight);
    const cv::Point2d travel = rotate(-a0, cv::Point2d(t.y, -t.x) * (1.0 / kPixelSize));
    return c + rotate(a0 - t.phi, p - rotate(-a0, c) - o0 - travel);
}

class SynthesizerTest : public hwdatatest::ConfigHome {
protected:
    SynthesizerTest()
    {
        record.roiParams().setRoi(0, 0, kWidth, kHeight);
        record.undistortionParams().setPixelSize(kPixelSize);
        setInitialPose(0, 0, 0);
    }
    ~SynthesizerTest() override
    {
        for (const auto* key : ConfigSynthesizer::keys().all())
            config()->resetProperty(*key);
    }

    static std::shared_ptr<ConfigSynthesizer> config()
    {
        return GenericSingleton<Utilities::ConfigManager>::instance()->getConfigSynthesizer();
    }
    static void setting(const Utilities::ConfigKey& key, const QVariant& value)
    {
        config()->set(key, value, false);
    }

    void setInitialPose(double x, double y, double phi)
    {
        motionInfo.put("initialPose.x", x);
        motionInfo.put("initialPose.y", y);
        motionInfo.put("initialPose.phi", phi);
    }

    void writeContent(const cv::Mat& picture, const std::string& info = R"({"resolution": 350})")
    {
        if (!picture.empty()) {
            ASSERT_TRUE(cv::imwrite((dir / "content.png").string(), picture));
        }
        std::ofstream(dir / "content_info.json") << info;
    }

    std::unique_ptr<HalSynthesizer> make(const CovPoseList& path, Utilities::WallClock& clock)
    {
        return std::make_unique<HalSynthesizer>(
            device, record, QString::fromStdString(dir.path().string()), path, motionInfo, truePoses, clock);
    }

    // A gray picture with a grid of small bright blobs at known positions,
    // each a Gaussian of 1.6 pixels whose centre lies between pixels.
    cv::Mat blobPicture(std::vector<cv::Point2d>& blobs) const
    {
        cv::Mat picture(900, 1200, CV_32F, cv::Scalar(60));
        for (double y = 30.3; y < 880; y += 37.0)
            for (double x = 20.7; x < 1180; x += 41.0)
                blobs.emplace_back(x + 0.13 * std::fmod(y, 3.0), y + 0.21 * std::fmod(x, 4.0));
        for (const cv::Point2d& b : blobs)
            for (int y = int(b.y) - 8; y <= int(b.y) + 8; ++y)
                for (int x = int(b.x) - 8; x <= int(b.x) + 8; ++x) {
                    const double r2 = (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y);
                    picture.at<float>(y, x) += float(150.0 * std::exp(-r2 / (2 * 1.6 * 1.6)));
                }
        cv::Mat gray, colour;
        picture.convertTo(gray, CV_8U);
        cv::cvtColor(gray, colour, cv::COLOR_GRAY2BGR);
        return colour;
    }

    Utilities::UserData record{Utilities::ColorParams(), Utilities::UndistortionParams(),
        Utilities::SensorParams(), Utilities::RoiParams(), Utilities::InfoParams()};
    boost::property_tree::ptree motionInfo;
    HalSynthesizer::TruePoseList truePoses;
    std::shared_ptr<haltest::ScriptedHal> device = std::make_shared<haltest::ScriptedHal>();
    testsupport::TempDir dir;
    Utilities::ManualWallClock clock;
};

// The intensity-weighted centre of the blob near `guess` in channel 0,
// above the picture's background of 60.
cv::Point2d blobCentre(const cv::Mat& frame, const cv::Point2d& guess)
{
    double sum = 0, sx = 0, sy = 0;
    for (int y = int(std::lround(guess.y)) - 6; y <= int(std::lround(guess.y)) + 6; ++y)
        for (int x = int(std::lround(guess.x)) - 6; x <= int(std::lround(guess.x)) + 6; ++x) {
            const double w = frame.at<cv::Vec4b>(y, x)[0] - 60.0;
            sum += w;
            sx += w * x;
            sy += w * y;
        }
    return {sx / sum, sy / sum};
}

} // namespace

TEST_F(SynthesizerTest, RenderedFramesShowTheContentWhereTheTruePosesPutIt)
{
    std::vector<cv::Point2d> blobs;
    writeContent(blobPicture(blobs));
    const double a0 = 0.3;
    const cv::Point2d o0(420.0, 380.0);
    const double metresPerContentPixel = 0.0254 / 350.0;
    setInitialPose(o0.x * metresPerContentPixel, o0.y * metresPerContentPixel, a0);

    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-0.0012, 0.0012), turn(-0.12, 0.12);
    CovPoseList path{motion(0, 0, 0)};
    for (int i = 1; i < 24; ++i)
        path.push_back(motion(step(random), step(random), turn(random)));

    for (bool smoothing : {false, true}) {
        SCOPED_TRACE(smoothing);
        setting(ConfigSynthesizer::keys().imageSmoothingEnabled, smoothing);
        truePoses.clear();
        auto synthesizer = make(path, clock);
        int checked = 0;
        double worst = 0.0;
        for (std::size_t i = 0; i < path.size(); ++i) {
            ImageSlot slot;
            ASSERT_EQ(synthesizer->getFrontImage(slot, false, true), 0);
            ASSERT_EQ(truePoses.size(), i + 1);
            const cv::Mat frame = slot->image().image().mat();
            for (const cv::Point2d& blob : blobs) {
                const cv::Point2d at = predictedPosition(blob, truePoses[i], a0, o0);
                // Clear of the frame's edge, where smoothing reflects.
                if (at.x < 12 || at.y < 12 || at.x > kWidth - 13 || at.y > kHeight - 13)
                    continue;
                const cv::Point2d seen = blobCentre(frame, at);
                worst = std::max(worst, std::hypot(seen.x - at.x, seen.y - at.y));
                ++checked;
            }
        }
        EXPECT_GT(checked, 100);
        // Sub-pixel agreement: a sign, order or half-pixel slip shows as a
        // whole pixel or more.
        EXPECT_LT(worst, 0.05);
    }
}

TEST_F(SynthesizerTest, TruePosesComposeTheMotionsInTheScannersFrame)
{
    writeContent(cv::Mat(400, 400, CV_8UC3, cv::Scalar(9, 9, 9)));
    setting(ConfigSynthesizer::keys().mouseNoiseEnabled, false);
    const CovPoseList path{motion(0.001, 0, M_PI / 2), motion(0.002, 0, 0), motion(0, 0.001, -M_PI / 2)};
    auto synthesizer = make(path, clock);
    ImageSlot slot;
    while (synthesizer->getFrontImage(slot, false, true) == 0) { }
    ASSERT_EQ(truePoses.size(), 3u);
    EXPECT_NEAR(truePoses[0].x, 0.001, 1e-15);
    EXPECT_NEAR(truePoses[0].phi, M_PI / 2, 1e-15);
    // After a quarter turn, forward is along y.
    EXPECT_NEAR(truePoses[1].x, 0.001, 1e-15);
    EXPECT_NEAR(truePoses[1].y, 0.002, 1e-15);
    EXPECT_NEAR(truePoses[2].x, 0.0, 1e-15);
    EXPECT_NEAR(truePoses[2].y, 0.002, 1e-15);
    EXPECT_NEAR(truePoses[2].phi, 0.0, 1e-15);
}

TEST_F(SynthesizerTest, FramesCarryTheStepsPoseNumberAndTime)
{
    writeContent(cv::Mat(400, 400, CV_8UC3, cv::Scalar(1, 2, 3)));
    setting(ConfigSynthesizer::keys().mouseNoiseEnabled, false);
    CovPose withCovariance = motion(0.001, 0.002, 0.003);
    withCovariance.covariance.element(5) = 0.25;
    testsupport::RecordingLog log;
    auto synthesizer = make({motion(0, 0, 0), withCovariance}, clock);
    ImageSlot slot;
    synthesizer->getFrontImage(slot, false, true);
    ASSERT_EQ(synthesizer->getFrontImage(slot, true, false), 0);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->pose(), withCovariance);
    EXPECT_EQ(slot->frameNumber(), 1);
    EXPECT_EQ(slot->timestamp(), 1u);
    const FrameLabels labels = FrameLabels::of(*slot);
    EXPECT_EQ(std::make_tuple(labels.poseLabel, labels.auxLabel, labels.hintKind), std::make_tuple(0, 0, 1));
    EXPECT_FALSE(slot->getSensorData());
    const cv::Mat pixels = slot->image().image().mat();
    EXPECT_EQ(pixels.size(), cv::Size(kWidth, kHeight));
    EXPECT_EQ(pixels.at<cv::Vec4b>(60, 80), cv::Vec4b(1, 2, 3, 255));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, "./hal/simul/Calib.CalibrationWizard", "getFrontImage"));
    EXPECT_EQ(synthesizer->getFrontImage(slot, false, true), codes::HAL_NO_MORE_IMAGES_ERROR);
    EXPECT_EQ(device->requests, 0);
}

TEST_F(SynthesizerTest, NoiseFollowsTheSeedAndSparesTheFirstFrame)
{
    writeContent(cv::Mat(400, 400, CV_8UC3, cv::Scalar(5, 5, 5)));
    setting(ConfigSynthesizer::keys().mouseNoiseSeed, 1234);
    const CovPoseList path(6, motion(0.001, -0.0005, 0.002));

    auto run = [&](HalSynthesizer& synthesizer) {
        std::vector<CovPose> poses;
        ImageSlot slot;
        while (synthesizer.getFrontImage(slot, false, true) == 0)
            poses.push_back(slot->pose());
        return poses;
    };
    auto first = make(path, clock);
    auto second = make(path, clock);
    const auto poses = run(*first);
    EXPECT_EQ(run(*second), poses);

    std::mt19937 expected(1234);
    ASSERT_EQ(poses.size(), path.size());
    EXPECT_EQ(poses[0], path[0]);
    for (std::size_t i = 1; i < poses.size(); ++i) {
        const MouseNoise& row = mouseNoiseTable()[drawMouseNoiseRow(expected)];
        EXPECT_EQ(poses[i].pose.x, path[i].pose.x + row.dx);
        EXPECT_EQ(poses[i].pose.y, path[i].pose.y + row.dy);
        EXPECT_EQ(poses[i].pose.phi, path[i].pose.phi + row.dphi);
        EXPECT_EQ(poses[i].covariance, path[i].covariance);
    }

    // A second run repeats the pictures and true poses; the noise goes on.
    const std::vector<pose2> firstTruth(truePoses.begin(), truePoses.begin() + 6);
    ImageSlot picture;
    first->clearImageQueue();
    first->getFrontImage(picture, false, true);
    first->getFrontImage(picture, false, true);
    const cv::Mat again = picture->image().image().mat().clone();
    first->clearImageQueue();
    const auto rerun = run(*first);
    EXPECT_EQ(rerun[0], path[0]);
    EXPECT_NE(rerun, poses);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(truePoses[truePoses.size() - 6 + i], firstTruth[i]);
    EXPECT_EQ(again.size(), cv::Size(kWidth, kHeight));
}

TEST_F(SynthesizerTest, StandingStillShowsTheSamePictureAtTheOrigin)
{
    cv::Mat picture(500, 600, CV_8UC3);
    cv::randu(picture, 0, 255);
    writeContent(picture);
    setting(ConfigSynthesizer::keys().mouseNoiseEnabled, false);
    setInitialPose(100 * 0.0254 / 350, 50 * 0.0254 / 350, 0);
    auto synthesizer = make(CovPoseList(3, motion(0, 0, 0)), clock);
    std::vector<cv::Mat> frames;
    ImageSlot slot;
    while (synthesizer->getFrontImage(slot, false, true) == 0)
        frames.push_back(slot->image().image().mat().clone());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(cv::norm(frames[0], frames[2], cv::NORM_INF), 0.0);
    for (const pose2& p : truePoses)
        EXPECT_EQ(p, (pose2{0, 0, 0}));
    EXPECT_EQ(synthesizer->contentOffset(), cv::Point2d(100, 50));
}

TEST_F(SynthesizerTest, APureTurnStillMovesTheOffset)
{
    writeContent(cv::Mat(400, 400, CV_8UC3, cv::Scalar::all(0)));
    const double dphi = 0.1, a0 = 0.2;
    setInitialPose(0, 0, a0);
    auto synthesizer = make({motion(0, 0, dphi)}, clock);
    ImageSlot slot;
    ASSERT_EQ(synthesizer->getFrontImage(slot, false, true), 0);
    // The turn is about frame pixel (0, height): the vector (p, q) of length
    // height turns with it.
    const double a = -M_PI / 2 - a0;
    const cv::Point2d pq(kHeight * std::cos(a), kHeight * std::sin(a));
    const cv::Point2d expected = rotate(dphi, pq) - pq;
    EXPECT_NEAR(synthesizer->contentOffset().x, expected.x, 1e-9);
    EXPECT_NEAR(synthesizer->contentOffset().y, expected.y, 1e-9);
    EXPECT_NEAR(cv::norm(expected), 2 * kHeight * std::sin(dphi / 2), 1e-9);
    EXPECT_DOUBLE_EQ(synthesizer->contentAngle(), a0 - dphi);
}

TEST_F(SynthesizerTest, InitialOffsetUsesTheContentsResolution)
{
    struct Case {
        const char* info;
        int resolution;
        bool complaint;
    };
    for (const Case& c :
        {Case{R"({"resolution": 350})", 350, false}, Case{R"({"resolution": 200, "x": 1})", 200, false},
            Case{R"({"resolution": "high"})", 350, true}, Case{"not json", 350, true}, Case{"{}", 350, true},
            Case{R"({"resolution": 0})", 350, true}, Case{R"({"resolution": 300.5})", 350, true}}) {
        SCOPED_TRACE(c.info);
        writeContent(cv::Mat(10, 10, CV_8UC3), c.info);
        setInitialPose(0.0254, 0, 0);
        testing::internal::CaptureStderr();
        auto synthesizer = make({}, clock);
        const std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_EQ(synthesizer->contentResolution(), c.resolution);
        EXPECT_EQ(synthesizer->contentOffset(), cv::Point2d(c.resolution, 0));
        EXPECT_EQ(complaint,
            c.complaint ? "Error: Unable to read the image resolution, defaulting to 350\n" : std::string());
    }
}

TEST_F(SynthesizerTest, ViewsOffThePictureAreFilled)
{
    cv::Mat picture(300, 300, CV_8UC3, cv::Scalar(10, 20, 30));
    writeContent(picture);
    setting(ConfigSynthesizer::keys().imageSmoothingEnabled, false);
    // Frame pixel (0, 0) lies 100 content pixels left of the picture.
    setInitialPose(-100 * 0.0254 / 350, 0, 0);
    auto synthesizer = make({motion(0, 0, 0)}, clock);
    ImageSlot slot;
    ASSERT_EQ(synthesizer->getFrontImage(slot, false, true), 0);
    const cv::Mat frame = slot->image().image().mat();
    EXPECT_EQ(frame.at<cv::Vec4b>(50, 20), cv::Vec4b(142, 142, 142, 255));
    EXPECT_EQ(frame.at<cv::Vec4b>(50, 150), cv::Vec4b(10, 20, 30, 255));
}

TEST_F(SynthesizerTest, SmoothingFollowsTheSettingsOfEachFrame)
{
    EXPECT_EQ(HalSynthesizer::smoothingKernelSize(1.5), 11);
    EXPECT_EQ(HalSynthesizer::smoothingKernelSize(1.0), 7);
    EXPECT_EQ(HalSynthesizer::smoothingKernelSize(0.1), 3);

    cv::Mat picture(400, 400, CV_8UC3, cv::Scalar::all(0));
    picture.colRange(80, 400).setTo(cv::Scalar::all(200));
    writeContent(picture);
    auto synthesizer = make(CovPoseList(3, motion(0, 0, 0)), clock);
    auto edge = [&] {
        ImageSlot slot;
        synthesizer->getFrontImage(slot, false, true);
        return slot->image().image().mat().at<cv::Vec4b>(60, 79)[0];
    };
    EXPECT_GT(edge(), 40); // smoothed by default
    setting(ConfigSynthesizer::keys().imageSmoothingEnabled, false);
    EXPECT_EQ(edge(), 0);
    setting(ConfigSynthesizer::keys().imageSmoothingEnabled, true);
    setting(ConfigSynthesizer::keys().smoothingSigma, 0.3);
    const int light = edge();
    EXPECT_GT(light, 0);
    EXPECT_LT(light, 40);
}

TEST_F(SynthesizerTest, WithoutAPictureEveryRequestEndsAtOnce)
{
    writeContent(cv::Mat());
    auto synthesizer = make({motion(0, 0, 0)}, clock);
    EXPECT_FALSE(synthesizer->hasContent());
    ImageSlot slot;
    EXPECT_EQ(synthesizer->getFrontImage(slot, false, true), codes::HAL_NO_MORE_IMAGES_ERROR);
    EXPECT_FALSE(slot);
    EXPECT_TRUE(truePoses.empty());

    // A region of interest of no size cannot be rendered either.
    writeContent(cv::Mat(10, 10, CV_8UC3));
    record.roiParams().setRoi(0, 0, 0, 0);
    testsupport::RecordingLog log;
    auto empty = make({motion(0, 0, 0)}, clock);
    EXPECT_FALSE(empty->hasContent());
    EXPECT_EQ(empty->getFrontImage(slot, false, true), codes::HAL_NO_MORE_IMAGES_ERROR);
    EXPECT_TRUE(log.contains("Cannot synthesise 0 x 0 frames"));
}

TEST_F(SynthesizerTest, AnEmptyPathEndsWithoutPacing)
{
    writeContent(cv::Mat(10, 10, CV_8UC3));
    auto synthesizer = make({}, clock);
    ImageSlot slot;
    EXPECT_EQ(synthesizer->getFrontImage(slot, false, true), codes::HAL_NO_MORE_IMAGES_ERROR);
    EXPECT_EQ(clock.sleepCount(), 0);
}

TEST_F(SynthesizerTest, AMissingInitialPoseIsTheMotionDescriptionsError)
{
    writeContent(cv::Mat(10, 10, CV_8UC3));
    motionInfo.erase("initialPose");
    EXPECT_THROW(make({}, clock), boost::property_tree::ptree_bad_path);
}

TEST_F(SynthesizerTest, AFailedResetOfTheWrappedHalChangesNothing)
{
    writeContent(cv::Mat(400, 400, CV_8UC3));
    auto synthesizer = make(CovPoseList(2, motion(0.001, 0, 0)), clock);
    ImageSlot slot;
    synthesizer->getFrontImage(slot, false, true);
    const cv::Point2d offset = synthesizer->contentOffset();
    device->clearResult = 2000;
    EXPECT_EQ(synthesizer->clearImageQueue(), 2000);
    EXPECT_EQ(synthesizer->poseIndex(), 1u);
    EXPECT_EQ(synthesizer->contentOffset(), offset);
}

TEST_F(SynthesizerTest, FramesArePacedInRealTime)
{
    writeContent(cv::Mat(400, 400, CV_8UC3));
    auto synthesizer = make(CovPoseList(4, motion(0, 0, 0)), clock);
    ImageSlot slot;
    synthesizer->getFrontImage(slot, false, true);
    std::int64_t previous = clock.microseconds();
    for (int i = 0; i < 3; ++i) {
        clock.advance(std::chrono::milliseconds(5)); // the consumer's work
        synthesizer->getFrontImage(slot, false, true);
        EXPECT_EQ(clock.microseconds() - previous, HalSynthesizer::kDelayMs * 1000);
        previous = clock.microseconds();
    }
}

TEST_F(SynthesizerTest, AStopReleasesAPausedSynthesizerWithoutAFrame)
{
    writeContent(cv::Mat(400, 400, CV_8UC3));
    auto synthesizer = make(CovPoseList(2, motion(0, 0, 0)), clock);
    synthesizer->pause();
    auto waiting = std::async(std::launch::async, [&] {
        ImageSlot slot = haltest::frame(motion(0, 0, 0));
        const int result = synthesizer->getFrontImage(slot, false, true);
        return std::make_pair(result, static_cast<bool>(slot));
    });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    synthesizer->requestStop();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), std::make_pair(static_cast<int>(codes::HAL_STOP_REQUESTED), false));
    EXPECT_EQ(device->stops, 1);
    EXPECT_TRUE(truePoses.empty());

    synthesizer->play();
    synthesizer->clearImageQueue();
    ImageSlot slot;
    EXPECT_EQ(synthesizer->getFrontImage(slot, false, true), 0);
    EXPECT_EQ(slot->frameNumber(), 0);
}

TEST(MouseNoise, TableHasItsFixedRowsAndSpread)
{
    const auto& table = mouseNoiseTable();
    EXPECT_EQ(table[0].dx, -0.000244860626);
    EXPECT_EQ(table[2].dphi, 0.00280282961);
    EXPECT_EQ(table[1930].dy, -2.34482991e-07);
    struct Column {
        double MouseNoise::*member;
        double mean, deviation, minimum, maximum;
    };
    for (const Column& c : {Column{&MouseNoise::dx, -1.762e-05, 3.935e-04, -0.00170884315, 0.00131728689},
             Column{&MouseNoise::dy, -4.957e-05, 3.499e-04, -0.00127267856, 0.00255751078},
             Column{&MouseNoise::dphi, 3.856e-05, 6.789e-03, -0.0279352511, 0.0513931996}}) {
        double sum = 0, squares = 0, low = 1, high = -1;
        for (const MouseNoise& row : table) {
            const double v = row.*c.member;
            sum += v;
            squares += v * v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        const double mean = sum / table.size();
        EXPECT_NEAR(mean, c.mean, c.deviation * 1e-3);
        EXPECT_NEAR(std::sqrt(squares / table.size() - mean * mean), c.deviation, c.deviation * 1e-3);
        EXPECT_EQ(low, c.minimum);
        EXPECT_EQ(high, c.maximum);
    }
}

TEST(MouseNoise, RowsAreDrawnByBucketsWithRejection)
{
    EXPECT_EQ(mouseNoiseRowOf(0), 0u);
    EXPECT_EQ(mouseNoiseRowOf(2224218), 0u);
    EXPECT_EQ(mouseNoiseRowOf(2224219), 1u);
    EXPECT_EQ(mouseNoiseRowOf(4294966888u), 1930u);
    EXPECT_EQ(mouseNoiseRowOf(4294966889u), kMouseNoiseRows);
    EXPECT_EQ(mouseNoiseRowOf(4294967295u), kMouseNoiseRows);

    std::mt19937 random(5), same(5);
    for (int i = 0; i < 100; ++i) {
        std::size_t row;
        do
            row = mouseNoiseRowOf(static_cast<std::uint32_t>(same()));
        while (row == kMouseNoiseRows);
        EXPECT_EQ(drawMouseNoiseRow(random), row);
    }
}
