#include <tracking/match/AlignmentWorkspace.h>
#include <tracking/qualitytrack/GraphImage.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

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
    ASSERT_EQ(workspace.warped.size(), cv::Size(kWidth, kHeight));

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

TEST(ComputeAlignmentError, RefusesMissingAndNonGrayImages)
{
    AlignmentWorkspace workspace;
    EXPECT_THROW(computeAlignmentError(workspace, page(0, 0), kTransform, ImageWithTransform(), pose2{}),
        std::runtime_error);
    EXPECT_THROW(
        computeAlignmentError(workspace, page(0, 0, 3), kTransform, page(0, 0), pose2{}), std::runtime_error);
}

} // namespace
