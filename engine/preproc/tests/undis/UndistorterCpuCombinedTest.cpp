// The combined CPU undistorter against the GPU undistorter on Mesa's renderer:
// the same frames, turned by the pipeline for the GPU one and left as they
// come for the CPU one, must come out alike.
#include "preproc/undis/UndistorterCpuCombined.h"

#include "preproc/undis/BilinearRows.h"
#include "preproc/undis/ColourCorrectionRow.h"
#include "preproc/undis/GrayRow.h"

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

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// The gray rows made band by band in the undistorter's pass are the
// conversion of the whole colour frame; frames it cannot make them for leave
// the gray image alone.
TEST(UndistorterCpuCombined, GrayMadeInThePassIsTheConversionOfTheFrame)
{
    cv::Mat slope(kHeight, kWidth, CV_32FC4, cv::Scalar(1.3, 0.8, 1.1, 1.0));
    cv::Mat intercept(kHeight, kWidth, CV_32FC4, cv::Scalar(-12.0, 7.0, 3.0, 0.0));
    for (const bool corrected : {false, true}) {
        SCOPED_TRACE(corrected ? "colour-corrected" : "uncorrected");
        UndistorterCpuCombined cpu(kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX,
            kCentreY, imgproc::ERotationCode_QuarterClockwise);
        if (corrected)
            cpu.setColorCorrectionMaps(slope, intercept);
        const cv::Mat device = deviceFrame(4);
        cv::Mat colour;
        cpu.undistortMat(device, colour);
        cv::Mat expected;
        cv::cvtColor(colour, expected, cv::COLOR_BGRA2GRAY);

        cv::Mat fusedColour;
        cv::Mat gray(colour.rows, colour.cols, CV_8UC1, cv::Scalar::all(7));
        const std::uint8_t* const grayData = gray.data;
        ASSERT_TRUE(cpu.undistortMatWithGray(device, fusedColour, gray));
        EXPECT_EQ(gray.data, grayData);
        EXPECT_EQ(cv::norm(colour, fusedColour, cv::NORM_INF), 0.0);
        EXPECT_EQ(cv::norm(expected, gray, cv::NORM_INF), 0.0);
    }
    UndistorterCpuCombined cpu(kWidth, kHeight, kIncomingValid, kTilt, kLens, kFocalLength, kCentreX,
        kCentreY, imgproc::ERotationCode_QuarterClockwise);
    cv::Mat out;
    cpu.undistortMat(deviceFrame(1), out);
    const cv::Mat untouched(out.rows, out.cols, CV_8UC1, cv::Scalar::all(7));
    cv::Mat gray = untouched.clone();
    EXPECT_FALSE(cpu.undistortMatWithGray(deviceFrame(1), out, gray));
    EXPECT_EQ(cv::norm(untouched, gray, cv::NORM_INF), 0.0);
    // A gray image of another size is not written either.
    cv::Mat small(4, 4, CV_8UC1, cv::Scalar::all(7));
    EXPECT_FALSE(cpu.undistortMatWithGray(deviceFrame(4), out, small));
    EXPECT_EQ(cv::countNonZero(small != 7), 0);
}

// The vector colour loop against the arithmetic it stands for, over every
// byte and the ends of the slope and intercept ranges, on rows whose length
// leaves a tail for the byte-by-byte loop.
TEST(UndistorterCpuCombined, ColourCorrectionRowIsItsArithmeticForEveryByteAndRangeEnd)
{
    const std::uint16_t slopes[] = {0, 1, 255, 511, 512, 513, 1000, 20000, 30720};
    const std::int16_t intercepts[] = {-16001, -15999, -512, -2, -1, 0, 1, 2, 511, 512, 8000, 16001};
    for (const std::size_t length : {std::size_t(256), std::size_t(256 + 13), std::size_t(256 + 16 + 5)})
        for (const std::uint16_t slope : slopes)
            for (const std::int16_t intercept : intercepts) {
                std::vector<std::uint8_t> pixels(length);
                // The slopes and intercepts vary along the row too, so that a
                // lane mix-up shows.
                std::vector<std::uint16_t> rowSlopes(length);
                std::vector<std::int16_t> rowIntercepts(length);
                for (std::size_t i = 0; i < length; ++i) {
                    pixels[i] = std::uint8_t(i * 7);
                    rowSlopes[i] = i % 3 == 0 ? slope : std::uint16_t(slope / 2);
                    rowIntercepts[i] = i % 5 == 0 ? intercept : std::int16_t(intercept / 2);
                }
                std::vector<std::uint8_t> corrected = pixels;
                imgproc::correctColourRow(corrected.data(), rowSlopes.data(), rowIntercepts.data(), length);
                for (std::size_t i = 0; i < length; ++i) {
                    const double product = std::floor(double(pixels[i]) * 256.0 * rowSlopes[i] / 65536.0);
                    const double value = std::floor((product + rowIntercepts[i]) / 2.0);
                    const int expected = int(std::clamp(value, 0.0, 255.0));
                    ASSERT_EQ(int(corrected[i]), expected)
                        << "byte " << int(pixels[i]) << ", slope " << rowSlopes[i] << ", intercept "
                        << rowIntercepts[i] << " at " << i << " of " << length;
                }
            }
}

// The vector gray loop against the image library's conversion: every green
// and red with a few blues, and random rows whose lengths leave tails for
// the pixel loop.
TEST(UndistorterCpuCombined, GrayRowIsTheLibrarysConversion)
{
    const auto expectLibrarysGray = [](const cv::Mat& colour) {
        cv::Mat expected;
        cv::cvtColor(colour, expected, cv::COLOR_BGRA2GRAY);
        cv::Mat gray(colour.rows, colour.cols, CV_8UC1, cv::Scalar::all(7));
        for (int y = 0; y < colour.rows; ++y)
            imgproc::grayRowFromBgra(
                colour.ptr<std::uint8_t>(y), gray.ptr<std::uint8_t>(y), std::size_t(colour.cols));
        EXPECT_EQ(cv::norm(expected, gray, cv::NORM_INF), 0.0);
    };
    for (const int blue : {0, 77, 255}) {
        SCOPED_TRACE(blue);
        cv::Mat colour(256, 256, CV_8UC4);
        for (int green = 0; green < 256; ++green)
            for (int red = 0; red < 256; ++red)
                colour.at<cv::Vec4b>(green, red) = cv::Vec4b(
                    std::uint8_t(blue), std::uint8_t(green), std::uint8_t(red), std::uint8_t(red * 3));
        expectLibrarysGray(colour);
    }
    cv::RNG random(3);
    for (const int length : {1, 3, 4, 5, 301}) {
        SCOPED_TRACE(length);
        cv::Mat colour(16, length, CV_8UC4);
        random.fill(colour, cv::RNG::UNIFORM, 0, 256);
        expectLibrarysGray(colour);
    }
}

// The row sampler against cv::remap on the same fixed-point maps: random
// pixels, points anywhere in the source with every fraction, and the points
// on its last column and row, where only the pixel itself may be read. The
// source is a region of a larger image, as the device's input region is,
// and rows of several lengths leave tails for the pixel-by-pixel loop.
TEST(UndistorterCpuCombined, RowSamplerIsTheLibrarysRemapExactly)
{
    if (!imgproc::BilinearRows::available())
        GTEST_SKIP() << "no AVX2 here: the undistorter takes cv::remap";
    cv::RNG random(11);
    cv::Mat device(40, 52, CV_8UC4);
    random.fill(device, cv::RNG::UNIFORM, 0, 256);
    const cv::Mat source = device(cv::Rect(3, 2, 37, 29));
    for (const int columns : {1, 4, 7, 33}) {
        SCOPED_TRACE(columns);
        cv::Mat mapX(23, columns, CV_32FC1);
        cv::Mat mapY(23, columns, CV_32FC1);
        random.fill(mapX, cv::RNG::UNIFORM, 0.0, double(source.cols - 1));
        random.fill(mapY, cv::RNG::UNIFORM, 0.0, double(source.rows - 1));
        // The corners and edges exactly, and just inside them.
        const float lastColumn = float(source.cols - 1);
        const float lastRow = float(source.rows - 1);
        const float edges[][2] = {{0.0f, 0.0f}, {lastColumn, lastRow}, {lastColumn, 3.5f}, {7.25f, lastRow},
            {lastColumn - 0.01f, lastRow - 0.01f}, {lastColumn - 0.02f, 0.0f}};
        for (int k = 0; k < int(std::size(edges)); ++k) {
            mapX.at<float>(k, k % columns) = edges[k][0];
            mapY.at<float>(k, k % columns) = edges[k][1];
        }
        cv::Mat map1;
        cv::Mat map2;
        cv::convertMaps(mapX, mapY, map1, map2, CV_16SC2);
        cv::Mat expected;
        cv::remap(source, expected, map1, map2, cv::INTER_LINEAR, cv::BORDER_REPLICATE);

        const imgproc::BilinearRows rows(map1, map2, source.cols, source.rows, source.step[0]);
        cv::Mat sampled(expected.size(), CV_8UC4, cv::Scalar::all(7));
        for (int y = 0; y < sampled.rows; ++y)
            rows.sample(source.data, y, sampled.ptr<std::uint8_t>(y));
        EXPECT_EQ(cv::norm(expected, sampled, cv::NORM_INF), 0.0);
    }
    // Points outside the source are refused rather than read.
    cv::Mat outside(1, 1, CV_32FC2, cv::Scalar(float(source.cols - 1) + 0.5f, 1.0f));
    cv::Mat map1;
    cv::Mat map2;
    cv::convertMaps(outside, cv::noArray(), map1, map2, CV_16SC2);
    EXPECT_THROW(
        imgproc::BilinearRows(map1, map2, source.cols, source.rows, source.step[0]), std::invalid_argument);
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
