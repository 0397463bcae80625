/*
 * Drives whole frames through PreprocessorModular and checks its stages from outside: crop and
 * quarter turn, undistortion, gray copy, corner detection with its threshold loop, then gamma.
 * Tests fill a Stages record, swap in a scripted or counting stage where they need to see the
 * calls, and build the preprocessor from it. Unreadable frames raise cv::Exception in process,
 * while unusable stage sets raise std::runtime_error in the constructor.
 */
#include "preproc/pipeline/PreprocessorModular.h"

#include "PipelineFixtures.h"
#include "preproc/balance/ColorBalancerNull.h"
#include "preproc/pipeline/ThresholdControllerAsymmetric.h"

#include <gtest/gtest.h>
#include <imgproc/processing/Conversions.h>

#include <opencv2/core.hpp>

#include <algorithm>

namespace {

using namespace preproctest;
using imgproc::ImageRegion;
using pipeline::PreprocessorModular;
using Utilities::Types::Basic::affine2;

constexpr int kDeviceWidth = 100;
constexpr int kDeviceHeight = 72;
const ImageRegion kCrop{6, 4, 86, 68}; // 80 x 64, turned into 64 x 80
constexpr double kPixelSize = 0.1;

// Scales by 0.1 without rotation and adds half a pixel, so pixel (0, 0) lands at (0.05, 0.05); the
// preprocessor adds the crop's offset to this.
affine2 frameTransform()
{
    return {kPixelSize, 0.0, 0.0, kPixelSize, kPixelSize / 2, kPixelSize / 2};
}

// The defaults form a set the constructor accepts, so a test changes only the stage it is about.
// The enhancer is left null, which is allowed, as is a null detector; the undistorter and the
// controller are required.
struct Stages {
    std::shared_ptr<imgproc::UndistorterAbstract> undistorter = std::make_shared<imgproc::UndistorterNull>();
    // Reference count 60, starting threshold 30 kept within 5 to 150, then the gains for near the
    // reference and for far from it.
    std::shared_ptr<pipeline::ThresholdControllerAbstract> controller
        = pipeline::createThresholdControllerAsymmetric(
            60, 30, 5, 150, 0.01f, 0.001f, 0.0f, 0.04f, 0.001f, 0.0f);
    std::shared_ptr<pipeline::GammaEnhancerAbstract> enhancer;
    std::shared_ptr<tracking::FASTCornerDetector> detector = std::make_shared<tracking::FASTCornerDetector>();
    int rotationCode = imgproc::ERotationCode_QuarterCounterClockwise;
};

std::shared_ptr<PreprocessorModular> makePreprocessor(const Stages& stages)
{
    return std::make_shared<PreprocessorModular>(kCrop, IPL_DEPTH_8U, 4, frameTransform(),
        stages.rotationCode, imgproc::createColorBalancerNull(), stages.enhancer, stages.undistorter,
        stages.controller, stages.detector);
}

TEST(PreprocessorModular, TurnsCropsAndPlacesTheFrameAndCarriesItsRecord)
{
    const auto preprocessor = makePreprocessor(Stages());
    const SharedIplImage device = paperFrame(kDeviceWidth, kDeviceHeight);
    // Copied up front because process leaves its crop set as the region of the device image; the
    // expected pixels are cut from this full frame in device coordinates.
    const cv::Mat original = device.mat().clone();

    SharedIplImage emitted;
    int emissions = 0;
    // Connected before process, since the signal fires during it; the emitted image must be the
    // very buffer the result holds, not a copy.
    preprocessor->undistortedImageSignal.connect([&](SharedIplImage image) {
        emitted = image;
        ++emissions;
    });

    const auto result = preprocessor->process(
        poseImage(device, 17, 123456, {0.25, -0.5, 0.125}, /*first*/ 3, /*second*/ 9, 44));

    // The image: the crop turned a quarter counter-clockwise.
    const auto& frame = result->image();
    ASSERT_EQ(frame.image().width(), kCrop.height());
    ASSERT_EQ(frame.image().height(), kCrop.width());
    cv::Mat expected;
    cv::rotate(original(cv::Rect(kCrop.x0, kCrop.y0, kCrop.width(), kCrop.height())), expected,
        cv::ROTATE_90_COUNTERCLOCKWISE);
    EXPECT_EQ(cv::norm(frame.image().mat(), expected, cv::NORM_INF), 0.0);
    EXPECT_EQ(emissions, 1);
    EXPECT_EQ(emitted.get(), frame.get());
    // The input keeps the region it was read through.
    EXPECT_EQ(device.roi(), cv::Rect(kCrop.x0, kCrop.y0, kCrop.width(), kCrop.height()));

    // Placement: linear part as configured; the crop's bottom edge (72 - 68)
    // and left edge (6) shift the frame.
    const affine2& t = frame.transform();
    EXPECT_DOUBLE_EQ(t.a00, kPixelSize);
    EXPECT_DOUBLE_EQ(t.a11, kPixelSize);
    EXPECT_DOUBLE_EQ(t.tx, kPixelSize * 4 + kPixelSize / 2);
    EXPECT_DOUBLE_EQ(t.ty, kPixelSize * 6 + kPixelSize / 2);
    EXPECT_EQ(frame.tagA(), 17);
    EXPECT_EQ(frame.tagB(), 44);

    // The record: pose, numbers and labels move as the tracking stages expect.
    EXPECT_EQ(result->getPoseLabel(), 0);
    EXPECT_EQ(result->frameNumber(), 17);
    EXPECT_EQ(result->timestamp(), 123456u);
    EXPECT_EQ(result->getAuxLabel(), 3);
    EXPECT_EQ(result->getPoseHintKind(), 9);
    EXPECT_EQ(result->pose().pose, (Utilities::Types::Basic::pose2{0.25, -0.5, 0.125}));
    EXPECT_DOUBLE_EQ(result->pose().covariance.element(5), 5.5);

    // Gray copy: same size and placement, packed rows.
    const auto& gray = result->getGrayImage();
    ASSERT_EQ(gray.image().channels(), 1);
    EXPECT_EQ(gray.image().width(), frame.image().width());
    EXPECT_EQ(gray.image().height(), frame.image().height());
    EXPECT_EQ(gray.image().bytesPerLine(), gray.image().width());
    EXPECT_DOUBLE_EQ(gray.transform().tx, t.tx);
    EXPECT_EQ(gray.tagA(), 17);

    // Features: at most the reference count, by row, placed through the transform.
    const auto& features = *result->getFeatures();
    ASSERT_FALSE(features.empty());
    EXPECT_LE(features.size(), 60u);
    EXPECT_TRUE(std::is_sorted(
        features.begin(), features.end(), [](const auto& a, const auto& b) { return a.py < b.py; }));
    for (const auto& f : features) {
        EXPECT_DOUBLE_EQ(f.x, f.px * kPixelSize + t.tx);
        EXPECT_DOUBLE_EQ(f.y, f.py * kPixelSize + t.ty);
    }
}

// A count 40 off the reference ends the loop at once, as does a threshold already at the limit it
// would have to cross; otherwise detection runs three times here. Surplus corners are then thinned
// to the reference.
TEST(PreprocessorModular, DetectionPassesStopAsTheControllerAllows)
{
    const SharedIplImage device = paperFrame(kDeviceWidth, kDeviceHeight);
    // What one pass at threshold 30 finds on this frame.
    std::size_t found = 0;
    {
        Stages probe;
        // A reference of 100000 is far above the counts on this frame, so nothing is thinned, and
        // the first pass gives the plain count at threshold 30.
        auto controller = std::make_shared<ScriptedController>(30, 5, 150, 100000);
        probe.controller = controller;
        makePreprocessor(probe)->process(poseImage(device.clone(), 0, 1));
        found = std::size_t(controller->passes.front().second);
        // More than 100 corners keep the cases distinct: the count then exceeds the references 50
        // and 20 by more than 40, and falls more than 200 short of three times itself.
        ASSERT_GT(found, 100u) << "the fixture frame needs more corners";
    }

    // With found = 120 the references are 160, 360, 360, 50 and 20. Short of 360 the threshold
    // would have to fall, which a lower bound of 30 forbids; above 50 it would have to rise, which
    // a maximum of 30 forbids.
    const struct Case {
        const char* name;
        int threshold, lowerBound, maxThreshold, reference;
        std::size_t passes, features;
    } cases[] = {
        {"count within 40 of the reference", 30, 5, 150, int(found) + 40, 1, found},
        {"far off the reference", 30, 5, 150, int(found) * 3, 3, found},
        {"held at the lower bound", 30, 30, 150, int(found) * 3, 1, found},
        {"held at the maximum, thinned", 30, 5, 30, 50, 1, 50},
        {"thinned after three passes", 30, 5, 150, 20, 3, 20},
    };
    for (const Case& c : cases) {
        Stages stages;
        auto controller
            = std::make_shared<ScriptedController>(c.threshold, c.lowerBound, c.maxThreshold, c.reference);
        stages.controller = controller;
        const auto result = makePreprocessor(stages)->process(poseImage(device.clone(), 0, 1));
        EXPECT_EQ(controller->passes.size(), c.passes) << c.name;
        EXPECT_EQ(result->getFeatureCount(), c.features) << c.name;
    }
}

TEST(PreprocessorModular, WithoutADetectorTheControllerIsNeverAsked)
{
    Stages stages;
    auto controller = std::make_shared<ScriptedController>(30, 5, 150, 60);
    stages.controller = controller;
    // A null detector skips the threshold loop altogether, but the gray copy is still made.
    stages.detector.reset();
    const auto result
        = makePreprocessor(stages)->process(poseImage(paperFrame(kDeviceWidth, kDeviceHeight), 0, 1));
    EXPECT_EQ(result->getFeatureCount(), 0u);
    EXPECT_TRUE(controller->passes.empty());
    EXPECT_FALSE(result->getGrayImage().isEmpty());
}

TEST(PreprocessorModular, GammaRunsAfterDetectionAndOnlyWhileEnabled)
{
    Stages stages;
    auto enhancer = std::make_shared<CountingEnhancer>();
    stages.enhancer = enhancer;
    const auto preprocessor = makePreprocessor(stages);

    // The enhancer blanks the frame image: features were found before.
    const auto first = preprocessor->process(poseImage(paperFrame(kDeviceWidth, kDeviceHeight), 0, 1));
    EXPECT_EQ(enhancer->calls, 1);
    EXPECT_GT(first->getFeatureCount(), 0u);
    // countNonZero takes a single channel, so the four-channel pixels are viewed as one channel of
    // bytes.
    EXPECT_EQ(cv::countNonZero(first->image().image().mat().reshape(1)), 0);

    preprocessor->setGammaEnhancementEnabled(false);
    preprocessor->process(poseImage(paperFrame(kDeviceWidth, kDeviceHeight), 1, 2));
    EXPECT_EQ(enhancer->calls, 1);
}

// The pose is itself taken as the motion since the last frame: it is divided by the time step, not
// differenced with the previous pose. Frame 1 repeats the pose (1, 2, 0.5) 40 stamps later and
// gives (0.025, 0.05, 0.0125), where a difference would give zero.
TEST(PreprocessorModular, RollingShutterGetsTheMotionRateSinceThePreviousFrame)
{
    Stages stages;
    auto undistorter = std::make_shared<UndistorterWithExtension>();
    stages.undistorter = undistorter;
    const auto preprocessor = makePreprocessor(stages);
    const SharedIplImage device = paperFrame(kDeviceWidth, kDeviceHeight);

    preprocessor->process(poseImage(device, 0, 1000, {1.0, 2.0, 0.5}));
    preprocessor->process(poseImage(device, 1, 1040, {1.0, 2.0, 0.5}));
    preprocessor->process(poseImage(device, 2, 1040, {1.0, 2.0, 0.5})); // same time stamp: no rate
    preprocessor->reset();
    preprocessor->process(poseImage(device, 3, 2000, {1.0, 2.0, 0.5}));
    preprocessor->releaseGlResources();

    // Zero stands for no rate: frame 0 has no predecessor, frame 2 has a time step of 0 that
    // cannot be divided by, and the reset makes frame 3 a first frame again.
    const std::vector<cv::Vec3d> expected = {{0, 0, 0}, {1.0 / 40, 2.0 / 40, 0.5 / 40}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(undistorter->extension->motions, expected);
    EXPECT_EQ(undistorter->releases, 1);
}

TEST(PreprocessorModular, ResetRestartsTheController)
{
    Stages stages;
    auto controller = std::make_shared<ScriptedController>(30, 5, 150, 60);
    stages.controller = controller;
    makePreprocessor(stages)->reset();
    EXPECT_EQ(controller->resets, 1);
}

TEST(PreprocessorModular, FramesItCannotReadAreRefusedClearly)
{
    const auto preprocessor = makePreprocessor(Stages());
    // The 80 x 64 frame has exactly the crop's size, yet the crop ends at column 86 and row 68, so
    // its position counts as well as its size.
    const struct {
        const char* name;
        SharedIplImage image;
    } inputs[] = {
        {"no image", SharedIplImage()},
        {"gray frame", SharedIplImage::create(kDeviceWidth, kDeviceHeight, IPL_DEPTH_8U, 1)},
        {"frame smaller than the crop", paperFrame(80, 64)},
    };
    for (const auto& input : inputs)
        EXPECT_THROW(preprocessor->process(poseImage(input.image, 0, 1)), cv::Exception) << input.name;
}

TEST(PreprocessorModular, MissingStagesAndAHalfTurnAreRefusedAtConstruction)
{
    Stages noUndistorter;
    noUndistorter.undistorter.reset();
    EXPECT_THROW(makePreprocessor(noUndistorter), std::runtime_error);
    Stages noController;
    noController.controller.reset();
    EXPECT_THROW(makePreprocessor(noController), std::runtime_error);
    Stages halfTurn;
    halfTurn.rotationCode = imgproc::ERotationCode_Half;
    EXPECT_THROW(makePreprocessor(halfTurn), std::runtime_error);
    // Here the colour balancer is the missing stage; a null enhancer and a null detector are
    // accepted.
    EXPECT_THROW(PreprocessorModular(kCrop, IPL_DEPTH_8U, 4, frameTransform(), 0, nullptr, nullptr,
                     std::make_shared<imgproc::UndistorterNull>(), Stages().controller, nullptr),
        std::runtime_error);
}

} // namespace
