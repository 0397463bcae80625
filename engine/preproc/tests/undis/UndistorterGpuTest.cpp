/*
 * Runs the GPU undistorter on grids and ramps whose result can be worked out or compared with the
 * CPU undistorter, then checks its life cycle, its error paths and the way the factory configures
 * it. The GL context comes into being with the first frame, not in the constructor, so the tests
 * that only read settings or replace context creation do without QP_REQUIRE_EGL. Error checks read
 * a RecordingLog, which has to exist before the call whose messages it is to catch. The two entry
 * points differ on failure: undistortMat() empties its output, while undistort() leaves the
 * caller's pixels as they were.
 */
#include "preproc/undis/UndistorterGpu.h"

#include "preproc/undis/UndistorterCvBase.h"
#include "preproc/undis/UndistorterFactory.h"
#include "preproc/undis/UndistorterGpuBuilder.h"
#include "preproc/undis/UndistorterGpuInstall.h"

#include "gpu/GpuTestSupport.h"
#include "undis/CalibrationFixtures.h"

#include "foundation/frame/SharedIplImage.h"
#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using imgproc::ImageRegion;
using imgproc::UndistorterGpu;
using Utilities::Types::Basic::SharedIplImage;
using namespace undistortion_test;

// The tag is compared exactly by logged(), so renaming the logger category breaks the error tests.
constexpr const char* kTag = "./imgp/undis/Core.Preprocessor.Undistorter";

// The undistorter's frame is 64 columns by 48 rows; the valid rectangle,
// given in the incoming frame, becomes x 4..60, y 4..44 in it.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr ImageRegion kIncomingValid{4, 4, 44, 60};
// A cv::Rect takes extents where ImageRegion takes end coordinates: 60 - 4 = 56 columns and 44 - 4
// = 40 rows.
const cv::Rect kValidCrop(4, 4, 56, 40);

// A tilted sensor behind a barrel-distorting lens, centred in the
// calibration frame (x and y of the undistorter's frame exchanged).
constexpr imgproc::Homography kTilt = {1, 0.01, 0.5, -0.01, 1, -0.3, 0, 0, 1};
constexpr imgproc::DistortionCoefficients kLens = {-0.15, 0.02, 0.001, -0.001, 0.0};
constexpr double kFocalLength = 60.0;
// Half of the exchanged frame, 48 / 2 and 64 / 2; written in the undistorter's own axis order the
// centre would no longer lie in the middle.
constexpr double kCentreX = 24.0;
constexpr double kCentreY = 32.0;

// Takes the calibration that the grid test also gives the CPU undistorter; a value changed in only
// one of the two makes that comparison meaningless.
UndistorterGpu calibratedGpu()
{
    return UndistorterGpu(
        kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX, kCentreY, false);
}

// Samples the whole frame unchanged: identity camera, valid rectangle = frame.
std::unique_ptr<UndistorterGpu> identityGpu()
{
    // Focal length 1 and centre (0, 0) make the camera matrix the identity, so without tilt or
    // distortion each pixel samples itself. The rectangle is in the incoming frame's axes, hence
    // height before width.
    return std::make_unique<UndistorterGpu>(kWidth, kHeight, ImageRegion{0, 0, kHeight, kWidth},
        kIdentityTilt, kNoDistortion, 1.0, 0.0, 0.0, false);
}

// Keeps only the errors, so that tests counting them are not upset by messages of other levels.
std::vector<testsupport::RecordingLog::Message> errorsOf(testsupport::RecordingLog& log)
{
    std::vector<testsupport::RecordingLog::Message> errors;
    for (const auto& message : log.messages())
        if (message.level == BaseLogger::ELevel_Error)
            errors.push_back(message);
    return errors;
}

bool logged(testsupport::RecordingLog& log, const std::string& text)
{
    // Held in a local so that begin and end belong to one container even if messages() returns a
    // fresh copy on each call.
    const auto messages = log.messages();
    return std::any_of(messages.begin(), messages.end(), [&](const auto& m) {
        return m.level == BaseLogger::ELevel_Error && m.tag == kTag && m.text == text;
    });
}

SharedIplImage sharedCopy(const cv::Mat& image)
{
    SharedIplImage shared = SharedIplImage::create(image.cols, image.rows, IPL_DEPTH_8U, image.channels());
    // copyTo writes into the shared pixels because size, depth and channel count already agree.
    // The depth is fixed at 8 bits above, so image has to be 8-bit too.
    image.copyTo(shared.mat());
    return shared;
}

TEST(UndistorterGpu, MatchesTheCpuUndistorterOnADistortedGrid)
{
    QP_REQUIRE_EGL();
    // The two layouts the undistorter accepts, each with fresh undistorters.
    for (const int channels : {4, 1}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        imgproc::UndistorterCvBase cpu(
            kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX, kCentreY);
        UndistorterGpu gpu = calibratedGpu();
        const cv::Mat grid = gputest::paperGrid(kHeight, kWidth, channels);
        cv::Mat expected;
        cv::Mat actual;
        cpu.undistortMat(grid, expected);
        gpu.undistortMat(grid, actual);
        ASSERT_EQ(actual.size(), kValidCrop.size());
        ASSERT_EQ(actual.type(), grid.type());
        // Guards against an empty success: if neither side distorted anything, both would equal
        // the plain crop and agree perfectly. At least one value has to move by more than 40
        // levels.
        EXPECT_GT(cv::norm(expected, grid(kValidCrop), cv::NORM_INF), 40.0) << "the lens model did nothing";

        // Within a pixel: every value lies in the range of the CPU result's
        // 3 x 3 neighbourhood, give or take a few grey levels.
        cv::Mat lower;
        cv::Mat upper;
        // An empty kernel is OpenCV's 3 x 3 square, so erode yields the lowest value around each
        // pixel and dilate the highest.
        cv::erode(expected, lower, cv::Mat());
        cv::dilate(expected, upper, cv::Mat());
        // Leaves out a one-pixel rim, 56 x 40 becoming 54 x 38, because the neighbourhood of a rim
        // pixel reaches outside the image.
        const cv::Rect inside(1, 1, actual.cols - 2, actual.rows - 2);
        // Subtraction of 8-bit images saturates at 0, so only pixels under the lower bound count
        // here. With a bound of 100, an actual 96 gives 4 and fails, while 130 gives 0; the next
        // line does the same for the upper bound.
        cv::Mat below = lower(inside) - actual(inside);
        cv::Mat above = actual(inside) - upper(inside);
        EXPECT_LE(cv::norm(below, cv::NORM_INF), 3.0);
        EXPECT_LE(cv::norm(above, cv::NORM_INF), 3.0);
        cv::Mat difference;
        cv::absdiff(expected(inside), actual(inside), difference);
        // The neighbourhood check alone would let the whole image sit up to a pixel off; the mean
        // difference of the first channel limits such a steady shift.
        EXPECT_LE(cv::mean(difference)[0], 2.0);
    }
}

TEST(UndistorterGpu, UndistortWritesIntoTheCallersImageOrLeavesItAlone)
{
    QP_REQUIRE_EGL();
    const std::unique_ptr<UndistorterGpu> gpu = identityGpu();
    const cv::Mat frame = gputest::columnRamp(kHeight, kWidth, 4);
    const SharedIplImage out = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 4);
    // Remembered to show that undistort() fills the buffer the caller handed in instead of
    // swapping in another one.
    const std::uint8_t* pixels = out.data();
    gpu->undistort(sharedCopy(frame), out);
    EXPECT_EQ(out.data(), pixels);
    EXPECT_LE(cv::norm(out.mat(), frame, cv::NORM_INF), 1.0);

    // A gray frame into an image whose rows are padded: x 3..61 of the frame.
    UndistorterGpu gray(
        kWidth, kHeight, ImageRegion{0, 3, kHeight, 61}, kIdentityTilt, kNoDistortion, 1.0, 0.0, 0.0, false);
    const cv::Mat grayFrame = gputest::columnRamp(kHeight, kWidth, 1);
    const SharedIplImage grayOut = SharedIplImage::create(58, kHeight, IPL_DEPTH_8U, 1);
    // The region is 61 - 3 = 58 pixels wide, and one-byte rows of that length need padding to be
    // aligned. Without padding the case would not test the row stride, so the test stops here.
    ASSERT_GT(grayOut.bytesPerLine(), 58);
    gray.undistort(sharedCopy(grayFrame), grayOut);
    EXPECT_LE(cv::norm(grayOut.mat(), grayFrame(cv::Rect(3, 0, 58, kHeight)), cv::NORM_INF), 1.0);

    // A three-channel frame cannot be rendered: the caller's image stays.
    testsupport::RecordingLog log;
    // The 7 differs from the 200 of the frame below, so that any pixel written by the failing call
    // would show.
    out.mat().setTo(cv::Scalar::all(7));
    gpu->undistort(sharedCopy(cv::Mat(kHeight, kWidth, CV_8UC3, cv::Scalar::all(200))), out);
    EXPECT_EQ(cv::norm(out.mat(), cv::Mat(kHeight, kWidth, CV_8UC4, cv::Scalar::all(7)), cv::NORM_INF), 0.0);
    const auto errors = errorsOf(log);
    // Exactly one error: the failure is reported once and not followed by another about the
    // missing result.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].tag, kTag);
    EXPECT_EQ(errors[0].text, "Unsupported depth");
}

TEST(UndistorterGpu, InputsOtherThanEightBitGrayOrFourChannelsLeaveOutEmpty)
{
    QP_REQUIRE_EGL();
    const std::unique_ptr<UndistorterGpu> gpu = identityGpu();
    // The first two have the right depth but a wrong channel count, the last two a right channel
    // count but a wrong depth. The log text is the same for both reasons.
    for (const int type : {CV_8UC3, CV_8UC2, CV_32FC4, CV_16UC1}) {
        testsupport::RecordingLog log;
        // Starts with a valid size and type, so that an empty result proves undistortMat() cleared
        // it and no stale image is left to be taken for a new one.
        cv::Mat out(kHeight, kWidth, CV_8UC4, cv::Scalar::all(1));
        gpu->undistortMat(cv::Mat(kHeight, kWidth, type, cv::Scalar::all(1)), out);
        EXPECT_TRUE(out.empty()) << "type " << type;
        EXPECT_TRUE(logged(log, "Unsupported depth")) << "type " << type;
    }
    testsupport::RecordingLog log;
    cv::Mat out;
    // An image without pixels takes the same error path; out is empty beforehand, so the log is
    // what tells here.
    gpu->undistortMat(cv::Mat(), out);
    EXPECT_TRUE(logged(log, "Unsupported depth"));
}

TEST(UndistorterGpu, ContextIsMadeByTheFirstFrameAndAgainAfterARelease)
{
    QP_REQUIRE_EGL();
    const cv::Mat frame = gputest::columnRamp(kHeight, kWidth, 4);
    const std::unique_ptr<UndistorterGpu> gpu = identityGpu();
    {
        // Nothing to release before the first frame, and nothing said.
        testsupport::RecordingLog log;
        gpu->releaseGl();
        EXPECT_TRUE(log.messages().empty());
        EXPECT_FALSE(gpu->isCreated());
    }
    cv::Mat out;
    gpu->undistortMat(frame, out);
    EXPECT_TRUE(gpu->isCreated());
    gpu->undistortMat(frame, out);
    EXPECT_TRUE(gpu->isCreated());
    gpu->releaseGl();
    EXPECT_FALSE(gpu->isCreated());
    // Releasing has to drop the shader program along with the context, since a program does not
    // outlive the context it was made in.
    EXPECT_FALSE(gpu->remap().hasProgram());

    // The next frame sets everything up again, in its own thread.
    cv::Mat fromWorker;
    // No context exists at this point, so the worker's frame has to create it. The join comes
    // before the result is read, which makes the unguarded access to gpu and fromWorker sound.
    std::thread worker([&] { gpu->undistortMat(frame, fromWorker); });
    worker.join();
    EXPECT_TRUE(gpu->isCreated());
    EXPECT_LE(cv::norm(fromWorker, frame, cv::NORM_INF), 1.0);

    // Released from a thread with a context of its own, which stays current.
    oal::OpenglContext own(false);
    ASSERT_TRUE(own.create());
    // Read straight after create(), which leaves the new context current; the two comparisons
    // below rely on this value.
    const EGLContext ownContext = eglGetCurrentContext();
    testsupport::RecordingLog log;
    // The undistorter's context was made in the worker, so this frame uses it from a second thread
    // and must then put the caller's own context back.
    gpu->undistortMat(frame, out);
    EXPECT_EQ(eglGetCurrentContext(), ownContext);
    gpu->releaseGl();
    EXPECT_EQ(eglGetCurrentContext(), ownContext);
    own.destroy();
    EXPECT_FALSE(gpu->isCreated());
    // Each error becomes a failure of its own, so that the test output shows what was logged and
    // not just how many.
    for (const auto& error : errorsOf(log))
        ADD_FAILURE() << error.tag << ": " << error.text;
}

// A machine whose GL gives no context.
class UndistorterGpuWithoutContext : public UndistorterGpu {
public:
    using UndistorterGpu::UndistorterGpu;
    // One count per call of createContext(), read by the test to see that a failure is not
    // remembered.
    int attempts = 0;

protected:
    // Fails without touching GL, which lets the test run on a machine that has none.
    bool createContext() override
    {
        ++attempts;
        return false;
    }
};

TEST(UndistorterGpu, FrameWithoutAContextLeavesNoImageAndTheNextOneTriesAgain)
{
    UndistorterGpuWithoutContext gpu(kWidth, kHeight, ImageRegion{0, 0, kHeight, kWidth}, kIdentityTilt,
        kNoDistortion, 1.0, 0.0, 0.0, false);
    const cv::Mat frame = gputest::columnRamp(kHeight, kWidth, 4);
    testsupport::RecordingLog log;
    // Allocated at the full frame size, so that finding it empty shows the failed call released
    // it.
    cv::Mat out(kHeight, kWidth, CV_8UC4);
    gpu.undistortMat(frame, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(logged(log, "Could not setup opengl"));

    // Through undistort() the caller's image is left as it was, with no
    // second complaint about its size.
    log.clear();
    const SharedIplImage target = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 4);
    target.mat().setTo(cv::Scalar::all(9));
    gpu.undistort(sharedCopy(frame), target);
    EXPECT_EQ(
        cv::norm(target.mat(), cv::Mat(kHeight, kWidth, CV_8UC4, cv::Scalar::all(9)), cv::NORM_INF), 0.0);
    const auto errors = errorsOf(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Could not setup opengl");
    // One attempt for each of the two frames: a failed set-up does not keep a later frame from
    // trying again.
    EXPECT_EQ(gpu.attempts, 2);
    EXPECT_FALSE(gpu.isCreated());
    // Releasing has to be harmless when no context was ever made.
    gpu.releaseGl();
}

TEST(UndistorterGpu, RollingShutterExtensionTurnsTheMotionRateIntoAStretchValue)
{
    // The expected value is 1 - rate * factor: 1 - 0.001 * 500 = 0.5, and 1 + 0.0005 * 500 = 1.25
    // for backwards motion. The default factor is 1, as 1 - 0.25 = 0.75 shows. A result that is
    // zero or not a number falls back to 1, because columns are divided by it.
    struct Case {
        const char* name;
        bool enabled;
        std::optional<float> factor;
        double rate;
        float stretchValue;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"enabled, factor 500", true, 500.0f, 0.001, 0.5f},
        {"disabled", false, 500.0f, 0.001, 1.0f},
        {"enabled with the default factor", true, std::nullopt, 0.25, 0.75f},
        {"backwards", true, 500.0f, -0.0005, 1.25f},
        {"rate not a number", true, 500.0f, nan, 1.0f},
        {"stretch value zero", true, 1000.0f, 0.001, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh undistorter for each case, so that the default factor is not one set by the case
        // before.
        const std::unique_ptr<UndistorterGpu> gpu = identityGpu();
        const auto extension = gpu->rollingShutterExtension();
        ASSERT_TRUE(extension);
        EXPECT_FALSE(extension->isEnabled());
        EXPECT_EQ(extension->stretchValue(), 1.0f);
        extension->setEnabled(c.enabled);
        if (c.factor)
            extension->setFactor(*c.factor);
        // Only the first component may count; if either 5.0 entered the formula the result would
        // be far from the expected one.
        const double motion[3] = {c.rate, 5.0, 5.0};
        extension->apply(motion);
        // A null motion has to leave the last value standing, which the checks after it confirm.
        extension->apply(nullptr);
        EXPECT_EQ(extension->isEnabled(), c.enabled);
        EXPECT_FLOAT_EQ(extension->stretchValue(), c.stretchValue);
        // The extension hands its value on to the remap, which is where rendering takes it from.
        EXPECT_FLOAT_EQ(gpu->remap().stretchValue(), c.stretchValue);
    }
}

TEST(UndistorterGpu, RollingShutterStretchMovesEachColumnByTheFramesMotion)
{
    QP_REQUIRE_EGL();
    // The first channel is 3 * x + y, at most 3 * 63 + 47 = 236, so no value is clipped and each
    // column can be told from its neighbours.
    const cv::Mat frame = gputest::columnRamp(kHeight, kWidth, 4);
    for (const double rate : {0.001, -0.0005}) {
        const std::unique_ptr<UndistorterGpu> gpu = identityGpu();
        const auto extension = gpu->rollingShutterExtension();
        extension->setEnabled(true);
        extension->setFactor(500.0f);
        const double motion[3] = {rate, 0.0, 0.0};
        extension->apply(motion);
        // For the two rates this is 0.5 and 1.25. At 0.5 output column 10 shows frame column 20,
        // and checking ends after column 31, since 32 / 0.5 lies beyond the last column, 63. At
        // 1.25 column 10 shows column 8 and the full width is checked.
        const double stretchValue = 1.0 - rate * 500.0;

        cv::Mat out;
        gpu->undistortMat(frame, out);
        ASSERT_EQ(out.size(), frame.size());
        // Column x of the output shows column x / stretch value of the frame.
        for (int x = 0; x < kWidth && x / stretchValue <= kWidth - 1; ++x)
            for (const int y : {0, 20, 47})
                EXPECT_NEAR(out.at<cv::Vec4b>(y, x)[0], 3.0 * x / stretchValue + y, 1.5)
                    << "rate " << rate << ", pixel " << x << ", " << y;
    }
}

// Installs the GPU undistorter as the factory's builder for one test.
class GpuBuilderInstalled {
public:
    // The old builder is read in the initialiser, before the body replaces it; the other way round
    // there would be nothing to restore.
    GpuBuilderInstalled()
        : m_previous(imgproc::undistorterGpuBuilder())
    {
        imgproc::installUndistorterGpu();
    }
    // The builder is global, so it is put back even when an ASSERT leaves the test early.
    ~GpuBuilderInstalled() { imgproc::setUndistorterGpuBuilder(m_previous); }

private:
    imgproc::UndistorterGpuBuilder m_previous;
};

TEST(UndistorterGpu, FactoryBuildsItForTheGpuKinds)
{
    GpuBuilderInstalled installed;
    imgproc::UndistorterFactory settings;
    settings.setCameraParams(kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX, kCentreY);
    settings.setBinarize(true);
    settings.setRollingShutterFactor(500.0f);
    for (const int kind : {2, 3}) {
        // The cast gives null for any other undistorter type, so the assertion checks the kind of
        // object as well as its existence.
        const auto gpu = std::dynamic_pointer_cast<UndistorterGpu>(settings.create(kind));
        ASSERT_TRUE(gpu) << "kind " << kind;
        EXPECT_EQ(gpu->width(), kWidth);
        // The incoming {4, 4, 44, 60} with its axes exchanged.
        EXPECT_EQ(gpu->validRect(), (ImageRegion{4, 4, 60, 44}));
        EXPECT_TRUE(gpu->remap().binarize());
        EXPECT_DOUBLE_EQ(gpu->distCoeffs().at<double>(0), kLens[0]);
        const auto extension
            = std::dynamic_pointer_cast<imgproc::RollingShutterExtension>(gpu->rollingShutterExtension());
        ASSERT_TRUE(extension);
        EXPECT_TRUE(extension->isEnabled());
        EXPECT_EQ(extension->factor(), 500.0f);
    }

    // A calibration file names the size; one that cannot be read still
    // gives an undistorter, of no size.
    testsupport::TempDir dir;
    // The file's 32 x 40 has to win over the 64 x 48 already set through setCameraParams().
    settings.setConfigFile(writeFile(dir / "calibration.json", calibrationJson(32, 40, 40)));
    const auto fromFile = std::dynamic_pointer_cast<UndistorterGpu>(settings.create(2));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->width(), 32);
    EXPECT_EQ(fromFile->height(), 40);
    settings.setConfigFile((dir / "missing.json").string());
    const auto missing = std::dynamic_pointer_cast<UndistorterGpu>(settings.create(2));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->calibrationFileMissing());
    // The region passed in is ignored; the answer is {0, 0, height, width}, and both are -1 when
    // the size is unknown.
    EXPECT_EQ(missing->outputRegion({1, 2, 3, 4}), (ImageRegion{0, 0, -1, -1}));
}

TEST(UndistorterGpu, ColourImagesOfTheCombinedKindTakeEffectOnTheFirstFrame)
{
    QP_REQUIRE_EGL();
    GpuBuilderInstalled installed;
    imgproc::UndistorterFactory settings;
    settings.setCameraParams(
        kWidth, kHeight, ImageRegion{0, 0, kHeight, kWidth}, kIdentityTilt, kNoDistortion, 1.0, 0.0, 0.0);
    // Slope 0.5 on the left half of the frame and 1 on the right; intercept 10.
    cv::Mat slope(kHeight, kWidth, CV_32FC4, cv::Scalar::all(0.5));
    // colRange shares its pixels with slope, so this sets the right half of the map itself.
    slope.colRange(kWidth / 2, kWidth).setTo(cv::Scalar::all(1.0));
    const cv::Mat intercept(kHeight, kWidth, CV_32FC4, cv::Scalar::all(10.0));
    settings.setColorCorrectionMaps(slope, intercept);

    const cv::Mat frame = gputest::columnRamp(kHeight, kWidth, 4);
    // Both kinds come from the same settings: kind 3 applies the colour maps, kind 2 has to ignore
    // them.
    for (const int kind : {3, 2}) {
        const auto gpu = settings.create(kind);
        ASSERT_TRUE(gpu);
        const SharedIplImage out = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 4);
        // A single frame is drawn, so the maps have to be in use from the first one on.
        gpu->undistort(sharedCopy(frame), out);
        const cv::Mat result = out.mat();
        for (const int x : {3, 20, 40, 60})
            for (const int y : {2, 30}) {
                const double value = frame.at<cv::Vec4b>(y, x)[2];
                // For kind 3 a value of 100 becomes 60 in the left half and 110 in the right; for
                // kind 2 it stays 100. The sampled columns keep clear of the step at column 32.
                const double expected = kind == 3 ? value * (x < kWidth / 2 ? 0.5 : 1.0) + 10.0 : value;
                EXPECT_NEAR(result.at<cv::Vec4b>(y, x)[2], expected, 2.0)
                    << "kind " << kind << ", pixel " << x << ", " << y;
            }
    }
}

} // namespace
