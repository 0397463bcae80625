// The combined CPU undistorter against the GPU undistorter on Mesa's renderer:
// the same frames, turned by the pipeline for the GPU one and left as they
// come for the CPU one, must come out alike.
#include "preproc/undis/UndistorterCpuCombined.h"

#include "preproc/undis/UndistorterFactory.h"
#include "preproc/undis/UndistorterGpu.h"
#include "preproc/undis/UndistorterGpuInstall.h"
#include "preproc/undis/UndistorterPlacement.h"

#include "gpu/GpuTestSupport.h"
#include "undis/CalibrationFixtures.h"

#include "foundation/exceptions/EngineExceptions.h"
#include "foundation/frame/SharedIplImage.h"
#include "imgproc/processing/Conversions.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <string>

namespace {

using imgproc::ImageRegion;
using imgproc::UndistorterCpuCombined;
using imgproc::UndistorterGpu;
using namespace undistortion_test;

// The undistorter's frame: 64 columns by 48 rows; the device region it is
// turned from: 48 columns by 64 rows.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr ImageRegion kIncomingValid{4, 4, 44, 60};
constexpr imgproc::Homography kTilt = {1, 0.01, 0.5, -0.01, 1, -0.3, 0, 0, 1};
constexpr imgproc::DistortionCoefficients kLens = {-0.15, 0.02, 0.001, -0.001, 0.0};
constexpr double kFocalLength = 60.0;
constexpr double kCentreX = 24.0;
constexpr double kCentreY = 32.0;

cv::Mat turned(const cv::Mat& device, int rotationCode)
{
    cv::Mat result(device.cols, device.rows, device.type());
    imgproc::rotateImage(device.data, int(device.step), result.data, int(result.step), device.cols,
        device.rows, device.channels() == 4 ? core::EPixelType(3) : core::EPixelType(0), rotationCode);
    return result;
}

// A device frame with a different pattern in every channel, so that a wrong
// turn or a channel mix-up shows.
cv::Mat deviceFrame(int channels)
{
    cv::Mat frame = gputest::paperGrid(kWidth, kHeight, channels);
    for (int r = 0; r < frame.rows; ++r)
        for (int c = 0; c < frame.cols; ++c)
            frame.ptr<std::uint8_t>(r)[c * channels] = cv::saturate_cast<std::uint8_t>(2 * r + c);
    return frame;
}

void expectAlike(const cv::Mat& expected, const cv::Mat& actual)
{
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_EQ(actual.type(), expected.type());
    cv::Mat difference;
    cv::absdiff(expected, actual, difference);
    // Both sample at the same places; what is left is the fixed-point
    // weights against the renderer's filtering.
    EXPECT_LE(cv::norm(difference, cv::NORM_INF), 4.0);
    const cv::Scalar mean = cv::mean(difference);
    for (int k = 0; k < expected.channels(); ++k)
        EXPECT_LE(mean[k], 1.0) << "channel " << k;
}

TEST(UndistorterCpuCombined, TurnsAndUndistortsAsTheGpuUndistorterDoesForEveryRotation)
{
    QP_REQUIRE_EGL();
    for (const int code : {0, 1, 3, 4})
        for (const int channels : {4, 1}) {
            SCOPED_TRACE("rotation " + std::to_string(code) + ", " + std::to_string(channels) + " channels");
            UndistorterCpuCombined cpu(
                kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX, kCentreY, code);
            UndistorterGpu gpu(
                kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX, kCentreY, false);
            const cv::Mat device = deviceFrame(channels);
            cv::Mat expected;
            cv::Mat actual;
            gpu.undistortMat(turned(device, code), expected);
            cpu.undistortMat(device, actual);
            expectAlike(expected, actual);
            // Another turn reads other pixels: the comparison sees it.
            UndistorterCpuCombined wrong(kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength,
                kCentreX, kCentreY, code == 0 ? 4 : 0);
            cv::Mat other;
            wrong.undistortMat(device, other);
            EXPECT_GT(cv::norm(expected, other, cv::NORM_INF), 40.0);
            gpu.releaseGl();
        }
}

TEST(UndistorterCpuCombined, ColourCorrectionMatchesTheCombinedGpuKind)
{
    QP_REQUIRE_EGL();
    // Slope and intercept vary over the frame and by channel, in the
    // undistorter's frame, as the engine hands them over.
    cv::Mat slope(kHeight, kWidth, CV_32FC4);
    cv::Mat intercept(kHeight, kWidth, CV_32FC4);
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) {
            slope.at<cv::Vec4f>(r, c) = cv::Vec4f(0.6f + c / 80.0f, 1.2f - r / 100.0f, 0.9f, 1.0f);
            intercept.at<cv::Vec4f>(r, c) = cv::Vec4f(5.0f, c / 4.0f, -10.0f + r / 3.0f, 0.0f);
        }
    const int code = imgproc::ERotationCode_QuarterClockwise;
    UndistorterCpuCombined cpu(
        kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX, kCentreY, code);
    cpu.setColorCorrectionMaps(slope, intercept);
    UndistorterGpu gpu(
        kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX, kCentreY, false);
    gpu.setColorCorrectionMaps(slope, intercept);
    const cv::Mat device = deviceFrame(4);
    cv::Mat expected;
    cv::Mat actual;
    gpu.undistortMat(turned(device, code), expected);
    cpu.undistortMat(device, actual);
    expectAlike(expected, actual);
    gpu.releaseGl();
}

TEST(UndistorterCpuCombined, RefusesWhatItCannotUndistort)
{
    const auto build = [](int code, const ImageRegion& valid) {
        return UndistorterCpuCombined(
            kWidth, kHeight, valid, kTilt, kLens, kFocalLength, kCentreX, kCentreY, code);
    };
    EXPECT_THROW(build(2, kIncomingValid), Utilities::Exceptions::BadUserDataException);
    EXPECT_THROW(build(0, ImageRegion{0, 0, 80, 80}), Utilities::Exceptions::BadUserDataException);

    UndistorterCpuCombined cpu = build(0, kIncomingValid);
    cv::Mat out;
    // A frame already turned, or of another format, is no device region.
    EXPECT_THROW(cpu.undistortMat(cv::Mat(kHeight, kWidth, CV_8UC4, cv::Scalar::all(0)), out), cv::Exception);
    EXPECT_THROW(cpu.undistortMat(cv::Mat(kWidth, kHeight, CV_8UC3, cv::Scalar::all(0)), out), cv::Exception);
    EXPECT_FALSE(cpu.rollingShutterExtension());
    EXPECT_TRUE(cpu.turnsInput());
}

TEST(UndistorterPlacement, SettingForcesEitherSideAndSoftwareRenderingPicksTheCpu)
{
    QP_REQUIRE_EGL();
    imgproc::UndistorterFactory settings;
    settings.setCameraParams(kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX, kCentreY);
    imgproc::installUndistorterGpu();
    const auto cpu = imgproc::createPlacedUndistorter(
        settings, imgproc::EUndistorterKind_Gpu, 0, imgproc::EUndistorterPlacement_Cpu);
    EXPECT_TRUE(std::dynamic_pointer_cast<UndistorterCpuCombined>(cpu));
    const auto gpu = imgproc::createPlacedUndistorter(
        settings, imgproc::EUndistorterKind_Gpu, 0, imgproc::EUndistorterPlacement_Gpu);
    EXPECT_TRUE(std::dynamic_pointer_cast<UndistorterGpu>(gpu));
    // The tests run on Mesa's software renderer.
    EXPECT_TRUE(imgproc::privateGlRendersInSoftware());
    const auto automatic = imgproc::createPlacedUndistorter(
        settings, imgproc::EUndistorterKind_Gpu, 0, imgproc::EUndistorterPlacement_Auto);
    EXPECT_TRUE(std::dynamic_pointer_cast<UndistorterCpuCombined>(automatic));
    // Rolling-shutter correction is the GPU undistorter's alone.
    settings.setRollingShutterFactor(0.5f);
    const auto stretched = imgproc::createPlacedUndistorter(
        settings, imgproc::EUndistorterKind_Gpu, 0, imgproc::EUndistorterPlacement_Cpu);
    EXPECT_TRUE(std::dynamic_pointer_cast<UndistorterGpu>(stretched));
}

} // namespace
