/*
 * Checks which deleter kind frees what when shared image handles go away, and that copies, resets
 * and region views behave independently or together as intended. The fixture tests watch the C
 * heap's total of mapped bytes around a buffer large enough to be mapped by itself, so a release
 * is visible without touching freed memory. The pool test instead follows one raw pointer into the
 * shared pool and out again.
 */
#include <foundation/frame/ImagePool.h>
#include <foundation/frame/SharedIplImage.h>

#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

#include <malloc.h>

using namespace Utilities::Types::Basic;

namespace {

// Pixel buffers this large are always mapped by the C heap on their own, so
// the heap's mapped total shows exactly when one is freed.
constexpr int kSide = 6400;
// The cast comes first so that the product is computed as size_t. It is 40,960,000 bytes, and with
// one byte per pixel the rows need no padding.
constexpr std::size_t kPixelBytes = std::size_t(kSide) * kSide;

std::size_t mappedBytes()
{
    return mallinfo2().hblkhd;
}

// Skips its tests where the measurement cannot work, for example under a replacement allocator
// that leaves the mapped total unchanged.
class SharedIplImageDeleters : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::size_t before = mappedBytes();
        IplImage* probe = cvCreateImage(cvSize(kSide, kSide), IPL_DEPTH_8U, 1);
        const bool visible = mappedBytes() >= before + kPixelBytes;
        // Released before the skip, which returns from SetUp at once and would otherwise leak the
        // probe.
        cvReleaseImage(&probe);
        if (!visible)
            GTEST_SKIP() << "the heap in use does not report mapped blocks";
    }

    static IplImage* bigImage() { return cvCreateImage(cvSize(kSide, kSide), IPL_DEPTH_8U, 1); }
};

} // namespace

TEST_F(SharedIplImageDeleters, OwningHandleFreesWithItsLastCopy)
{
    const std::size_t before = mappedBytes();
    SharedIplImage first(bigImage());
    EXPECT_EQ(first.deleterKind(), EDeleterKind_IplImageDeleter);
    SharedIplImage second = first;
    EXPECT_EQ(first.useCount(), 2);
    first.reset();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(first.deleterKind(), EDeleterKind_IplImageDeleter) << "reset keeps the kind";
    EXPECT_GE(mappedBytes(), before + kPixelBytes) << "one copy dropped frees nothing";
    second.reset();
    // Only the last copy's reset frees the buffer, which takes the total back below the level with
    // the pixels mapped.
    EXPECT_LT(mappedBytes(), before + kPixelBytes);
}

TEST_F(SharedIplImageDeleters, NoDeleterNeverFrees)
{
    IplImage* image = bigImage();
    const std::size_t held = mappedBytes();
    {
        SharedIplImage handle(image, EDeleterKind_NoDeleter);
    }
    // An exact comparison works here because the handle's own small allocations do not come from
    // mapped blocks.
    EXPECT_EQ(mappedBytes(), held);
    image->imageData[0] = 1; // still ours
    cvReleaseImage(&image);
    EXPECT_LT(mappedBytes(), held);
}

TEST_F(SharedIplImageDeleters, HeaderDeleterLeavesThePixels)
{
    IplImage* owner = bigImage();
    const std::size_t held = mappedBytes();
    {
        // The new header borrows the owner's pixels and row pitch, so the owner has to outlive it.
        SharedIplImage header
            = SharedIplImage::createHeader(owner->imageData, kSide, kSide, IPL_DEPTH_8U, 1, owner->widthStep);
        EXPECT_EQ(header.deleterKind(), EDeleterKind_IplImageHeaderDeleter);
        EXPECT_EQ(header.data(), reinterpret_cast<std::uint8_t*>(owner->imageData));
    }
    EXPECT_EQ(mappedBytes(), held);
    // Writes the last pixel to show that the buffer is still usable after the header is gone.
    owner->imageData[kPixelBytes - 1] = 7;
    cvReleaseImage(&owner);
}

TEST(SharedIplImage, ReturnToPoolHandsTheImageBackWithRoiReset)
{
    auto& pool = Utilities::ImagePool::instance();
    // The pool is shared by the whole process, so counts are compared with this starting value
    // rather than with 0.
    const std::size_t idle = pool.imageCount();
    IplImage* raw = cvCreateImage(cvSize(33, 17), IPL_DEPTH_8U, 3);
    SharedIplImage handle(raw, EDeleterKind_ReturnToImagePool);
    SharedIplImage copy = handle;
    handle.setRoi(cv::Rect(1, 2, 3, 4));
    raw->imageData[0] = 42;
    handle.reset();
    // The copy still holds the image, so nothing goes back to the pool yet.
    EXPECT_EQ(pool.imageCount(), idle);
    copy.reset();
    EXPECT_EQ(pool.imageCount(), idle + 1);
    SharedIplImage again = pool.getImage(33, 17, IPL_DEPTH_8U, 3);
    // The same size, depth and channel count gets the same image back. The region set through the
    // first handle is gone, but the pixels are not cleared.
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again.roi(), cv::Rect(0, 0, 33, 17));
    EXPECT_EQ(again.data()[0], 42) << "pixels stay as they were";
}

TEST(SharedIplImage, EmptyHandleAndAccessors)
{
    SharedIplImage empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.useCount(), 0);
    EXPECT_EQ(empty.deleterKind(), EDeleterKind_NoDeleter);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_TRUE(empty.mat().empty());
    SharedIplImage copy = empty;
    copy.reset();

    SharedIplImage image = SharedIplImage::create(7, 5, IPL_DEPTH_32F, 3);
    EXPECT_EQ(image.pixelType(), core::EPixelType_float3);
    const cv::Mat mat = image.mat();
    EXPECT_EQ(mat.type(), CV_32FC3);
    EXPECT_EQ(mat.size(), cv::Size(7, 5));
    EXPECT_EQ(mat.data, image.data());
    EXPECT_EQ(int(mat.step[0]), image.bytesPerLine());
    image.setRoi(cv::Rect(1, 1, 2, 3));
    EXPECT_EQ(image.roiMat().size(), cv::Size(2, 3));
    // The region starts at (1, 1): one full row down, then one pixel of three 4-byte floats, 12
    // bytes, to the right.
    EXPECT_EQ(image.roiMat().data, image.data() + image.bytesPerLine() + 12);
}

TEST(SharedIplImage, ResetOnOneCopyLeavesTheOthers)
{
    SharedIplImage a = SharedIplImage::create(4, 4, IPL_DEPTH_8U, 1);
    SharedIplImage b = a;
    IplImage* original = a.get();
    // Resetting with a new image detaches this handle only; the other becomes the sole owner of
    // the original.
    a.reset(cvCreateImage(cvSize(2, 2), IPL_DEPTH_8U, 1), EDeleterKind_IplImageDeleter);
    EXPECT_EQ(b.get(), original);
    EXPECT_EQ(b.useCount(), 1);
    EXPECT_EQ(a.width(), 2);
}
