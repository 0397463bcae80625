#include <tracking/match/AlignmentWorkspace.h>
#include <tracking/qualitytrack/GraphImage.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;

constexpr int kWidth = 96;
constexpr int kHeight = 64;
// Pixels of 0.1 scan units, image centre at the origin.
const affine2 kTransform{0.1, 0, 0, 0.1, -4.8, -3.2};

// A textured page seen at a pixel offset: what the image shows at page
// column c + shiftX. Never 0, so every covered pixel counts as covered.
ImageWithTransform page(int shiftX, int shiftY, int channels = 1)
{
    IplImage* image = cvCreateImage(cvSize(kWidth, kHeight), IPL_DEPTH_8U, channels);
    cv::Mat pixels = cv::cvarrToMat(image);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int u = x + shiftX;
            const int v = y + shiftY;
            const auto value
                = cv::saturate_cast<uchar>(128 + 60 * std::sin(u * 0.7) * std::cos(v * 0.45) + (u % 9) * 5);
            for (int c = 0; c < channels; ++c)
                pixels.ptr<uchar>(y)[x * channels + c] = std::max<uchar>(value, 1);
        }
    return ImageWithTransform(image, kTransform, 0);
}

TEST(ComputeAlignmentError, TheTruePoseAlignsTheSharedPixels)
{
    // The second image shows at pixel u what the first shows at u + 10:
    // second-frame points sit 1 scan unit right of the first frame's.
    const auto first = page(0, 0);
    const auto second = page(10, 0);
    AlignmentWorkspace workspace;
    const AlignmentError aligned
        = computeAlignmentError(workspace, first, kTransform, second, pose2{1.0, 0, 0});
    EXPECT_NEAR(aligned.error, 0.0, 1e-9);
    // Columns 10 .. 95 of the first image are covered.
    EXPECT_DOUBLE_EQ(aligned.normaliser, std::sqrt(double((kWidth - 10) * kHeight)));

    const AlignmentError wrong
        = computeAlignmentError(workspace, first, kTransform, second, pose2{0.7, 0.2, 0});
    EXPECT_GT(wrong.error, 20.0) << "a pose 3 pixels off does not align";
}

TEST(ComputeAlignmentError, GraphImagesUseTheFirstImagesTransform)
{
    using Core::Registration::QualityTrack::GraphOptimization::GraphImage;
    auto features = std::make_shared<GraphImage::FeatureList>();
    const GraphImage first(1, page(0, 0), kTransform, 0, 0, 0, 0, features);
    const GraphImage second(2, page(0, 5), kTransform, 0, 0, 0, 0, features);
    AlignmentWorkspace workspace;
    const AlignmentError result = computeAlignmentError(workspace, first, second, pose2{0, 0.5, 0});
    EXPECT_NEAR(result.error, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(result.normaliser, std::sqrt(double(kWidth * (kHeight - 5))));
}

TEST(ComputeAlignmentError, FullOverlapIsARootMeanSquareDifference)
{
    // The same picture, everywhere 6 gray levels brighter: full cover.
    const auto first = page(0, 0);
    auto second = page(0, 0);
    cv::Mat brighter = cv::cvarrToMat(second.get());
    brighter += 6;
    AlignmentWorkspace workspace;
    const AlignmentError result = computeAlignmentError(workspace, first, kTransform, second, pose2{});
    EXPECT_DOUBLE_EQ(result.normaliser, std::sqrt(double(kWidth * kHeight)));
    EXPECT_NEAR(result.error, 6.0, 0.05);
}

TEST(ComputeAlignmentError, ImagesCarriedApartAreNeverAMatch)
{
    AlignmentWorkspace workspace;
    const AlignmentError result
        = computeAlignmentError(workspace, page(0, 0), kTransform, page(0, 0), pose2{50, 0, 0});
    EXPECT_EQ(result.normaliser, 0.0);
    EXPECT_TRUE(std::isinf(result.error));
}

// What the check measures, computed the plain way: the whole second image
// warped into the first by the library, the covered pixels compared.
AlignmentError wholeImageError(const ImageWithTransform& firstGray, const affine2& t,
    const ImageWithTransform& secondGray, const pose2& pose)
{
    const cv::Mat first = cv::cvarrToMat(firstGray.get());
    const cv::Mat second = cv::cvarrToMat(secondGray.get());
    const double c = std::cos(pose.phi);
    const double s = std::sin(pose.phi);
    const cv::Mat affine
        = (cv::Mat_<float>(2, 3) << float(c), float(-s), float((c * t.tx - s * t.ty + pose.x - t.tx) / t.a00),
            float(s), float(c), float((s * t.tx + c * t.ty + pose.y - t.ty) / t.a11));
    cv::Mat warped = cv::Mat::zeros(first.size(), CV_8UC1);
    cv::warpAffine(
        second, warped, affine, first.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    const cv::Mat mask = warped > 0;
    const int shared = cv::countNonZero(mask);
    AlignmentError result;
    result.normaliser = std::sqrt(double(shared));
    result.error = shared > 0 ? cv::norm(first, warped, cv::NORM_L2, mask) / result.normaliser
                              : std::numeric_limits<double>::infinity();
    return result;
}

// A frame of the scanner's size: smoothed noise with a few black patches, so
// that covered pixels of value 0 occur inside the image too.
ImageWithTransform noisyFrame(int seed, const affine2& transform)
{
    constexpr int kFrameWidth = 280;
    constexpr int kFrameHeight = 624;
    IplImage* image = cvCreateImage(cvSize(kFrameWidth, kFrameHeight), IPL_DEPTH_8U, 1);
    cv::Mat pixels = cv::cvarrToMat(image);
    cv::Mat noise(pixels.size(), CV_8UC1);
    cv::RNG random(seed);
    random.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(noise, pixels, cv::Size(0, 0), 1.5);
    cv::normalize(pixels, pixels, 0, 255, cv::NORM_MINMAX);
    for (int patch = 0; patch < 6; ++patch)
        cv::rectangle(pixels,
            cv::Rect(random.uniform(0, kFrameWidth), random.uniform(0, kFrameHeight), 20, 12), cv::Scalar(0),
            cv::FILLED);
    return ImageWithTransform(image, transform, 0);
}

TEST(ComputeAlignmentError, EqualsTheWholeImageWarpToTheLastBit)
{
    // Pixels of about 0.042 scan units, the centre near the origin.
    const affine2 transform{0.0423, 0, 0, 0.0423, -5.92, -13.2};
    const auto first = noisyFrame(1, transform);
    const auto second = noisyFrame(2, transform);
    std::vector<pose2> poses = {
        {0, 0, 0}, // full cover
        {0.000423, -0.0001, 0}, // a hundredth of a pixel
        {3.1, 0.7, 0.0}, // a shift: a part covered
        {1.4, -6.0, 0.3}, // shifted and turned
        {-2.0, 9.0, -1.2}, {0.0, 0.0, M_PI / 2}, // the long side across
        {11.8, 26.3, 0.0}, // corners touching: a few pixels
        {11.9, 26.5, 0.01}, // just apart
        {-40, 3, 0.2}, // far apart
    };
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> shift(-10.0, 10.0);
    std::uniform_real_distribution<double> turn(-0.6, 0.6);
    for (int i = 0; i < 150; ++i)
        poses.push_back({shift(engine), 2.0 * shift(engine), turn(engine)});

    AlignmentWorkspace workspace;
    for (const pose2& pose : poses) {
        const AlignmentError expected = wholeImageError(first, transform, second, pose);
        const AlignmentError result = computeAlignmentError(workspace, first, transform, second, pose);
        EXPECT_EQ(result.normaliser, expected.normaliser) << pose.x << ", " << pose.y << ", " << pose.phi;
        EXPECT_EQ(result.error, expected.error) << pose.x << ", " << pose.y << ", " << pose.phi;
    }
}

TEST(ComputeAlignmentError, PosesThatAreNotNumbersShareNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    AlignmentWorkspace workspace;
    for (const pose2& pose : {pose2{nan, 0, 0}, pose2{0, 0, nan}, pose2{huge, -huge, 0}}) {
        const AlignmentError result
            = computeAlignmentError(workspace, page(0, 0), kTransform, page(0, 0), pose);
        EXPECT_EQ(result.normaliser, 0.0);
        EXPECT_TRUE(std::isinf(result.error));
    }
}

TEST(ComputeAlignmentError, RefusesMissingAndNonGrayImages)
{
    AlignmentWorkspace workspace;
    EXPECT_THROW(computeAlignmentError(workspace, page(0, 0), kTransform, ImageWithTransform(), pose2{}),
        std::runtime_error);
    EXPECT_THROW(
        computeAlignmentError(workspace, page(0, 0, 3), kTransform, page(0, 0), pose2{}), std::runtime_error);
}

} // namespace
