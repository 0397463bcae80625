/*
 * Checks how an image paired with an affine transform reports its corners, tags, emptiness and
 * ownership, and how pipeline frames built on it are copied. newImage supplies 8-bit
 * single-channel images and kScaled a transform whose results are easy to trace: scale 2, offset
 * (10, 20). The deleter kind given or implied at construction decides whether the handle or the
 * test must release an image. Frame copies share one image but keep their own frame number.
 */
#include <foundation/frame/ImageWithTransform.h>
#include <foundation/frame/PipelineImage.h>

#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

using namespace Utilities::Types::Basic;

namespace {

IplImage* newImage(int width, int height)
{
    return cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1);
}

const affine2 kScaled{2, 0, 0, 2, 10, 20};

} // namespace

TEST(ImageWithTransform, ConstructorsPutTagsAndKindsWhereTheySay)
{
    struct Row {
        const char* name;
        ImageWithTransform image;
        std::int32_t tagA, tagB;
        EDeleterKind kind;
    };
    IplImage* unowned = newImage(3, 3);
    const SharedIplImage shared = SharedIplImage::create(3, 3, IPL_DEPTH_8U, 1);
    // A plain integer sets tag A, while the TagB wrapper selects the constructor that sets tag B.
    // A raw image passed without a kind is owned by the handle.
    Row rows[] = {
        {"default", ImageWithTransform(), 0, 0, EDeleterKind_NoDeleter},
        {"tag only", ImageWithTransform(5), 5, 0, EDeleterKind_NoDeleter},
        {"first tag", ImageWithTransform(newImage(3, 3), kScaled, 7), 7, 0, EDeleterKind_IplImageDeleter},
        {"second tag", ImageWithTransform(newImage(3, 3), kScaled, ImageWithTransform::TagB{9}), 0, 9,
            EDeleterKind_IplImageDeleter},
        {"kind", ImageWithTransform(unowned, kScaled, EDeleterKind_NoDeleter), 0, 0, EDeleterKind_NoDeleter},
        {"tag and kind", ImageWithTransform(newImage(3, 3), kScaled, 4, EDeleterKind_IplImageDeleter), 4, 0,
            EDeleterKind_IplImageDeleter},
        {"shared", ImageWithTransform(shared, kScaled, 1, 2), 1, 2, EDeleterKind_IplImageDeleter},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.image.tagA(), row.tagA);
        EXPECT_EQ(row.image.tagB(), row.tagB);
        EXPECT_EQ(row.image.image().deleterKind(), row.kind);
    }
    // One count is the local handle, the other the copy held by the last row.
    EXPECT_EQ(shared.useCount(), 2);
    EXPECT_EQ(rows[0].image.transform().a00, 1.0);
    EXPECT_EQ(rows[2].image.transform().tx, 10.0);
    // The "kind" row refers to this image with NoDeleter, so the test still has to release it.
    cvReleaseImage(&unowned);
}

TEST(ImageWithTransform, CornersAndScale)
{
    const ImageWithTransform image(newImage(100, 50), kScaled, 0);
    EXPECT_DOUBLE_EQ(image.scale(), 2.0);
    EXPECT_EQ(image.topLeft(), cv::Point2d(9, 19));
    EXPECT_EQ(image.topRight(), cv::Point2d(209, 19));
    EXPECT_EQ(image.bottomRight(), cv::Point2d(209, 119));
    EXPECT_EQ(image.bottomLeft(), cv::Point2d(9, 119));
    EXPECT_EQ(image.bottomRightPixel(), cv::Point2d(99.5, 49.5));

    const ImageWithTransform none;
    // Without an image the width counts as 0, so the right edge is 0 - 0.5.
    EXPECT_EQ(none.topRightPixel(), cv::Point2d(-0.5, -0.5));
    EXPECT_EQ(none.useCount(), 0);
}

// The origin names the outer corner of the image, not the centre of its first pixel. That centre
// lies half a pixel further in, at 10 + 0.5 * 2 = 11, and mapping the corner back gives exactly
// (10, 20).
TEST(ImageWithTransform, OriginAndScalePlaceTheTopLeftCorner)
{
    const ImageWithTransform image(newImage(4, 4), cv::Point2d(10, 20), 2.0);
    EXPECT_EQ(image.map(cv::Point2d(0, 0)), cv::Point2d(11, 21)) << "centre of pixel (0, 0)";
    EXPECT_EQ(image.topLeft(), cv::Point2d(10, 20));
    EXPECT_EQ(image.image().deleterKind(), EDeleterKind_IplImageDeleter);
}

TEST(ImageWithTransform, EmptyMeansNoImageOrZeroByZero)
{
    EXPECT_TRUE(ImageWithTransform().isEmpty());
    EXPECT_FALSE(ImageWithTransform(newImage(1, 1), affine2(), 0).isEmpty());
    // cvCreateImage refuses zero sizes: make the headers directly.
    IplImage zeroByFive;
    // Both headers live on the stack, so the handles must use NoDeleter. One zero side is not
    // enough for emptiness: 0 x 5 still counts as an image.
    cvInitImageHeader(&zeroByFive, cvSize(0, 5), IPL_DEPTH_8U, 1);
    EXPECT_FALSE(ImageWithTransform(&zeroByFive, affine2(), EDeleterKind_NoDeleter).isEmpty());
    IplImage zeroByZero;
    cvInitImageHeader(&zeroByZero, cvSize(0, 0), IPL_DEPTH_8U, 1);
    EXPECT_TRUE(ImageWithTransform(&zeroByZero, affine2(), EDeleterKind_NoDeleter).isEmpty());
}

TEST(ImageWithTransform, CloneCopiesPixelsAndDropsTags)
{
    ImageWithTransform source(SharedIplImage::create(6, 4, IPL_DEPTH_8U, 1), kScaled, 7, 9);
    source.image().mat().setTo(10);
    const ImageWithTransform copy = source.clone();
    EXPECT_EQ(copy.tagA(), 0);
    EXPECT_EQ(copy.tagB(), 0);
    EXPECT_EQ(copy.transform().tx, 10.0);
    EXPECT_EQ(copy.image().deleterKind(), EDeleterKind_IplImageDeleter);
    source.image().mat().setTo(99);
    // Row 3, column 5 is the last pixel of the 6 x 4 image, and it keeps the value from before the
    // source was overwritten.
    EXPECT_EQ(copy.image().mat().at<std::uint8_t>(3, 5), 10);
    EXPECT_EQ(copy.useCount(), 1);

    EXPECT_TRUE(ImageWithTransform(3).clone().isEmpty());
    EXPECT_EQ(ImageWithTransform(3).clone().image().deleterKind(), EDeleterKind_NoDeleter);
}

namespace {
// Inherits the base constructors and gives the hook an empty body, so the tests can create frames
// directly.
struct TestFrame : Utilities::PipelineImage {
    using PipelineImage::PipelineImage;
    void frameKindHook() override { }
};
} // namespace

TEST(PipelineImage, CopiesShareThePixels)
{
    const TestFrame empty;
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.frameNumber(), 0);
    EXPECT_EQ(empty.timestamp(), 0u);
    EXPECT_TRUE(empty.image().isEmpty());

    CovPose pose(pose2{1, 2, 3}, CovMatrix3::diagonal(1, 2, 3));
    // The timestamp needs more than 32 bits, so a narrowing anywhere on its way would show.
    TestFrame frame(ImageWithTransform(newImage(8, 6), kScaled, 1), pose, 12, 123456789012ull);
    TestFrame copy(frame);
    EXPECT_EQ(copy.image().get(), frame.image().get());
    EXPECT_EQ(frame.image().useCount(), 2);
    EXPECT_EQ(copy.getWidth(), 8);
    EXPECT_EQ(copy.getHeight(), 6);
    EXPECT_EQ(copy.pose(), pose);
    EXPECT_EQ(copy.timestamp(), 123456789012ull);
    copy.setFrameNumber(13);
    EXPECT_EQ(frame.frameNumber(), 12);
}
