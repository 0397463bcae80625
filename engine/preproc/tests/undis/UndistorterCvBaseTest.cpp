/*
 * Builds CPU undistorters from calibration values and checks the pixels, errors and answers they
 * give. An identity calibration turns undistortion into a plain crop, so those results are
 * compared bit for bit, while real lenses are checked by drawing dots where OpenCV projects them
 * and measuring where they land. The calibration frame lies on its side relative to the images:
 * calibration x runs along image rows and calibration y along image columns. Parameter tables
 * drive the crop, lens and refusal tests, and the single tests below them cover regions of
 * interest, mismatched outputs and the interface queries.
 */
#include "preproc/undis/UndistorterCvBase.h"

#include "undis/CalibrationFixtures.h"

#include "foundation/exceptions/EngineExceptions.h"
#include "foundation/frame/SharedIplImage.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using imgproc::DistortionCoefficients;
using imgproc::Homography;
using imgproc::ImageRegion;
using imgproc::UndistorterCvBase;
using Utilities::Types::Basic::SharedIplImage;
using namespace undistortion_test;

// The seed fixes the content, so a failure repeats with the same pixels. The upper bound of a
// uniform integer fill is exclusive, which makes 256 cover the full 0 to 255 range.
cv::Mat randomImage(int rows, int columns, int type, int seed)
{
    cv::Mat image(rows, columns, type);
    cv::RNG random(seed);
    random.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

// The target is created with 8 bits per channel and the source's channel count, so only CV_8U
// images fit. With size and type equal, copyTo fills the existing buffer instead of allocating
// another one.
SharedIplImage sharedCopy(const cv::Mat& image)
{
    SharedIplImage shared = SharedIplImage::create(image.cols, image.rows, IPL_DEPTH_8U, image.channels());
    image.copyTo(shared.mat());
    return shared;
}

// With the identity everywhere (no tilt, no distortion, f = 1, principal
// point 0) the undistorter only crops: output pixel (X, Y) is input pixel
// (X + x0, Y + y0).
struct CropCase {
    const char* name;
    int width;
    int height;
    ImageRegion incoming;
    cv::Rect expectedCrop; // in the undistorter's frame
    int type;
};

// GoogleTest finds this overload by argument lookup and prints the case name on failure rather
// than the bytes of the struct.
void PrintTo(const CropCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndistorterCvBaseCrop : public testing::TestWithParam<CropCase> { };

TEST_P(UndistorterCvBaseCrop, IdentityCalibrationCropsTheValidRectangle)
{
    const CropCase& c = GetParam();
    UndistorterCvBase undistorter(c.width, c.height, c.incoming, kIdentityTilt, kNoDistortion, 1.0, 0.0, 0.0);

    const cv::Mat input = randomImage(c.height, c.width, c.type, 7);
    const SharedIplImage in = sharedCopy(input);
    const SharedIplImage out = SharedIplImage::create(
        c.expectedCrop.width, c.expectedCrop.height, IPL_DEPTH_8U, CV_MAT_CN(c.type));
    // Remembered before the call so that the test can tell writing into the caller's buffer from
    // swapping in a new one.
    const std::uint8_t* pixels = out.data();
    undistorter.undistort(in, out);

    EXPECT_EQ(out.data(), pixels);
    // A maximum difference of zero demands exact equality in all channels, which holds only if the
    // identity maps hit whole pixels and interpolation adds no rounding.
    EXPECT_EQ(cv::norm(out.mat(), input(c.expectedCrop), cv::NORM_INF), 0.0);
}

// ClippedGray has H = 64, so {4, 6, 60, 40} becomes corners (6, 64 - 60, 40, 64 - 4) = (6, 4, 40,
// 60). As cv::Rect takes a size instead of a second corner, the expected value is written (6, 4,
// 34, 56).
INSTANTIATE_TEST_SUITE_P(Cases, UndistorterCvBaseCrop,
    testing::Values(CropCase{"WholeFrameBgra", 48, 64, {0, 0, 64, 48}, {0, 0, 48, 64}, CV_8UC4},
        // (x0, y0, x1, y1) of the incoming frame lies at (y0, H - x1, y1, H - x0).
        CropCase{"ClippedGray", 48, 64, {4, 6, 60, 40}, {6, 4, 34, 56}, CV_8UC1},
        CropCase{"ClippedBgr", 30, 20, {1, 2, 19, 29}, {2, 1, 27, 18}, CV_8UC3}),
    [](const testing::TestParamInfo<CropCase>& info) { return std::string(info.param.name); });

// A grid of dots, drawn where a known lens puts them, must land on the
// ideal grid after undistortion. The lens is evaluated by OpenCV's own
// projection, independently of the undistorter's maps.
struct LensCase {
    const char* name;
    DistortionCoefficients coefficients;
    Homography tilt;
};

void PrintTo(const LensCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndistorterCvBaseLens : public testing::TestWithParam<LensCase> { };

// Runs the lens forwards to make the input and lets the undistorter run it backwards. Ideal points
// are turned into rays, the rays are projected with distortion, dots are drawn at the results, and
// the centroid of each undistorted dot is compared with its ideal position.
TEST_P(UndistorterCvBaseLens, DistortedGridLandsOnTheIdealGrid)
{
    const LensCase& lens = GetParam();
    // Undistorter frame: 240 columns by 200 rows; the calibration frame is
    // 200 wide and 240 high.
    constexpr int kWidth = 240;
    constexpr int kHeight = 200;
    constexpr double kFocal = 180.0, kCx = 100.0, kCy = 120.0;
    // Stored as (5, 8, 235, 195) in the undistorter's frame.
    const ImageRegion incoming = {5, 5, 192, 235};
    const cv::Point crop(5, 8);

    UndistorterCvBase undistorter(kWidth, kHeight, incoming, lens.tilt, lens.coefficients, kFocal, kCx, kCy);
    ASSERT_EQ(undistorter.validRect(), (ImageRegion{5, 8, 235, 195}));

    const cv::Matx33d camera(kFocal, 0, kCx, 0, kFocal, kCy, 0, 0, 1);
    // The ideal points lie behind the tilt, so it has to be undone before the camera matrix is
    // inverted; swapping the two inverses would give other rays as soon as the tilt is not the
    // identity.
    const cv::Matx33d tiltInverse = cv::Matx33d(lens.tilt.data()).inv();
    std::vector<cv::Point2d> ideal;
    std::vector<cv::Point3d> rays;
    for (int a = 30; a <= 170; a += 20) {
        for (int b = 30; b <= 210; b += 20) {
            ideal.emplace_back(a, b);
            const cv::Vec3d ray = camera.inv() * (tiltInverse * cv::Vec3d(a, b, 1.0));
            // A tilt with a perspective row leaves a third coordinate other than 1, hence the
            // division. It puts the point on the plane z = 1, where x and y are the normalized
            // coordinates that the distortion model works on.
            rays.emplace_back(ray[0] / ray[2], ray[1] / ray[2], 1.0);
        }
    }
    std::vector<cv::Point2d> distorted;
    // Zero rotation and translation keep the rays in the camera's own frame, so that only
    // distortion and the camera matrix act on them.
    cv::projectPoints(rays, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), camera,
        std::vector<double>(lens.coefficients.begin(), lens.coefficients.end()), distorted);

    // The input: a Gaussian dot at column v, row u of each distorted
    // calibration point (u, v).
    constexpr double kSigma = 1.5;
    cv::Mat_<float> dots(kHeight, kWidth, 0.0f);
    double largestShift = 0.0;
    for (std::size_t k = 0; k < distorted.size(); ++k) {
        const cv::Point2d& d = distorted[k];
        // The stamp below reaches 6 pixels to either side of the truncated centre, and this margin
        // keeps its indices inside the image. With 200 rows, d.x stays below 194, so the last row
        // touched is at most 193 + 6 = 199. Note that d.x is checked against the height because it
        // is a row.
        ASSERT_TRUE(d.x > 6 && d.x < kHeight - 6 && d.y > 6 && d.y < kWidth - 6)
            << "dot " << k << " off the input";
        largestShift = std::max(largestShift, cv::norm(d - ideal[k]));
        // Six pixels are four sigmas, where the dot has fallen to 250 * exp(-8), about 0.08, and
        // rounds to 0 in the 8-bit image. Cutting it off there does not move the centroid.
        for (int row = int(d.x) - 6; row <= int(d.x) + 6; ++row)
            for (int column = int(d.y) - 6; column <= int(d.y) + 6; ++column)
                dots(row, column) += float(250.0
                    * std::exp(-((column - d.y) * (column - d.y) + (row - d.x) * (row - d.x))
                        / (2 * kSigma * kSigma)));
    }
    ASSERT_GT(largestShift, 5.0) << "the lens must move the dots for the test to mean anything";
    cv::Mat input;
    dots.convertTo(input, CV_8U);

    cv::Mat output;
    undistorter.undistortMat(input, output);
    ASSERT_EQ(output.size(), cv::Size(230, 187));
    ASSERT_EQ(output.type(), CV_8UC1);

    // Calibration point (a, b) lies at output column b - x0, row a - y0.
    for (const cv::Point2d& point : ideal) {
        // The axes swap here as well: calibration point (30, 30) is expected at column 30 - 5 = 25
        // and row 30 - 8 = 22.
        const cv::Point2d expected(point.y - crop.x, point.x - crop.y);
        double sum = 0.0, sumX = 0.0, sumY = 0.0;
        // Ideal dots are 20 pixels apart, so a window of 5 pixels to either side holds one dot and
        // not its neighbours. The intensity-weighted mean then gives a position finer than one
        // pixel.
        for (int row = int(std::lround(expected.y)) - 5; row <= int(std::lround(expected.y)) + 5; ++row) {
            for (int column = int(std::lround(expected.x)) - 5; column <= int(std::lround(expected.x)) + 5;
                 ++column) {
                const double weight = output.at<std::uint8_t>(row, column);
                sum += weight;
                sumX += weight * column;
                sumY += weight * row;
            }
        }
        // Also guards the division below, since an empty window would make the centroid NaN.
        ASSERT_GT(sum, 0.0) << "no dot near " << expected;
        EXPECT_LT(cv::norm(cv::Point2d(sumX / sum, sumY / sum) - expected), 0.5)
            << "dot expected at " << expected;
    }
}

// Coefficients follow OpenCV's order k1, k2, p1, p2, k3, as they go to projectPoints unchanged.
// The last case has a tilt with non-zero perspective terms, which exercises the homogeneous
// division.
INSTANTIATE_TEST_SUITE_P(Cases, UndistorterCvBaseLens,
    testing::Values(LensCase{"Barrel", {-0.25, 0.05, 0, 0, 0}, kIdentityTilt},
        LensCase{"PincushionTangential", {0.15, 0, 0.01, -0.008, -0.02}, kIdentityTilt},
        LensCase{"TiltedSensor", {-0.1, 0, 0, 0, 0}, {1, 0.02, 1.5, -0.01, 1, -2, 1e-4, -5e-5, 1}}),
    [](const testing::TestParamInfo<LensCase>& info) { return std::string(info.param.name); });

struct AbsurdCase {
    const char* name;
    int width;
    int height;
    ImageRegion incoming;
    Homography tilt;
    DistortionCoefficients coefficients;
    double focalLength;
    // Part of the message the exception must carry, so that a case refused for some other reason
    // does not pass.
    const char* fragment;
};

void PrintTo(const AbsurdCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndistorterCvBaseAbsurd : public testing::TestWithParam<AbsurdCase> { };

TEST_P(UndistorterCvBaseAbsurd, IsRefusedWithAClearError)
{
    const AbsurdCase& c = GetParam();
    try {
        // The principal point is fixed at the harmless (1, 1), which leaves the values of the case
        // as the reason for refusal. Exceptions of another type are not caught here, and
        // GoogleTest reports them as failures.
        UndistorterCvBase undistorter(
            c.width, c.height, c.incoming, c.tilt, c.coefficients, c.focalLength, 1, 1);
        FAIL() << "built an undistorter from absurd parameters";
    } catch (const Utilities::Exceptions::BadUserDataException& error) {
        EXPECT_NE(error.message().find(c.fragment), std::string::npos) << error.message();
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// EmptyRectangle turns into (10, 64 - 10, 40, 64 - 10) = (10, 54, 40, 54), which has no height.
// NaN must be reported as not finite; a plain "<= 0" comparison is false for it and would let it
// through.
INSTANTIATE_TEST_SUITE_P(Cases, UndistorterCvBaseAbsurd,
    testing::Values(
        AbsurdCase{"ZeroWidth", 0, 64, {0, 0, 64, 0}, kIdentityTilt, kNoDistortion, 100, "frame size 0 x 64"},
        AbsurdCase{
            "NegativeHeight", 48, -1, {0, 0, 1, 1}, kIdentityTilt, kNoDistortion, 100, "frame size 48 x -1"},
        AbsurdCase{
            "HugeFrame", 100000, 640, {0, 0, 640, 480}, kIdentityTilt, kNoDistortion, 100, "out of range"},
        // Turned unclamped into (20, -150, 460, 470).
        AbsurdCase{"RectangleLeavesFrame", 480, 480, {10, 20, 630, 460}, kIdentityTilt, kNoDistortion, 100,
            "(20, -150, 460, 470)"},
        AbsurdCase{"EmptyRectangle", 48, 64, {10, 10, 10, 40}, kIdentityTilt, kNoDistortion, 100, "is empty"},
        AbsurdCase{
            "ZeroFocalLength", 48, 64, {0, 0, 64, 48}, kIdentityTilt, kNoDistortion, 0, "not positive"},
        AbsurdCase{"NaNFocalLength", 48, 64, {0, 0, 64, 48}, kIdentityTilt, kNoDistortion, kNaN, "finite"},
        AbsurdCase{"InfiniteCoefficient", 48, 64, {0, 0, 64, 48}, kIdentityTilt, {0, kInfinity, 0, 0, 0}, 100,
            "finite"},
        AbsurdCase{"SingularTilt", 48, 64, {0, 0, 64, 48}, {}, kNoDistortion, 100, "singular"}),
    [](const testing::TestParamInfo<AbsurdCase>& info) { return std::string(info.param.name); });

// Both regions have the undistorter's 20 x 30 size but different offsets, so mixing up the input's
// and output's origins would show in the pixels.
TEST(UndistorterCvBase, ReadsTheInputsRegionOfInterestAndWritesTheOutputsInPlace)
{
    UndistorterCvBase undistorter(20, 30, {0, 0, 30, 20}, kIdentityTilt, kNoDistortion, 1.0, 0.0, 0.0);
    const cv::Mat input = randomImage(50, 60, CV_8UC4, 3);
    SharedIplImage in = sharedCopy(input);
    in.setRoi(cv::Rect(7, 11, 20, 30));
    SharedIplImage out = sharedCopy(cv::Mat(40, 40, CV_8UC4, cv::Scalar::all(9)));
    out.setRoi(cv::Rect(5, 5, 20, 30));

    undistorter.undistort(in, out);

    // The region has to be lifted first, because the checks below address the whole 40 x 40 image.
    out.resetRoi();
    EXPECT_EQ(cv::norm(out.mat()(cv::Rect(5, 5, 20, 30)), input(cv::Rect(7, 11, 20, 30)), cv::NORM_INF), 0.0);
    // Painting the written region back to 9 in a copy leaves other values only where something was
    // written outside it. The reshape to one channel is needed because countNonZero takes
    // single-channel data.
    cv::Mat untouched = out.mat().clone();
    untouched(cv::Rect(5, 5, 20, 30)).setTo(cv::Scalar::all(9));
    EXPECT_EQ(cv::countNonZero(untouched.reshape(1) != 9), 0) << "pixels outside the output's region changed";
}

TEST(UndistorterCvBase, OutputOfTheWrongSizeOrTypeIsLeftAloneWithAnError)
{
    UndistorterCvBase undistorter(20, 30, {0, 0, 30, 20}, kIdentityTilt, kNoDistortion, 1.0, 0.0, 0.0);
    const SharedIplImage in = sharedCopy(randomImage(30, 20, CV_8UC4, 5));
    // One output is a single column too wide, the other has the right size but one channel against
    // the input's four.
    const std::vector<SharedIplImage> outputs = {sharedCopy(cv::Mat(30, 21, CV_8UC4, cv::Scalar::all(9))),
        sharedCopy(cv::Mat(30, 20, CV_8UC1, cv::Scalar::all(9)))};
    for (const SharedIplImage& out : outputs) {
        // A fresh log per output, so the error of the first cannot satisfy the check for the
        // second.
        testsupport::RecordingLog log;
        undistorter.undistort(in, out);
        EXPECT_EQ(cv::countNonZero(out.mat().reshape(1) != 9), 0);
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./imgp/undis/Core.Preprocessor", "does not fit"));
    }

    testsupport::RecordingLog log;
    // This output does not fit either, yet the missing input must still be named in the log.
    undistorter.undistort(SharedIplImage(), outputs[0]);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./imgp/undis/Core.Preprocessor", "input image missing"));
}

TEST(UndistorterCvBase, AnswersTheInterfaceAsACalibratedUndistorter)
{
    UndistorterCvBase undistorter(480, 640, {10, 20, 630, 460}, kIdentityTilt, kNoDistortion, 500, 320, 240);
    // The sides come back exchanged: a frame 480 wide and 640 high answers with a region 640 wide
    // and 480 high, whatever the smaller region passed in.
    EXPECT_EQ(undistorter.outputRegion({10, 20, 110, 220}), (imgproc::ImageRegion{0, 0, 640, 480}));
    EXPECT_FALSE(undistorter.rollingShutterExtension());
    undistorter.releaseGl();
    // The valid rectangle is (20, 640 - 630, 460, 640 - 10) = (20, 10, 460, 630), so the maps
    // measure 440 x 620. Asking after releaseGl() shows that the maps survive that call.
    EXPECT_EQ(undistorter.remapX().size(), cv::Size(440, 620));
}

} // namespace
