/*
 * Checks a frame that keeps its picture encoded until getImage() is first called, which then
 * decodes, optionally flips, and crops it into a pooled four-channel image and drops the encoded
 * bytes. image() shows the present state without decoding. When decoding is refused, an exception
 * is thrown and the encoded picture stays for another try. The decoding tests use pictures whose
 * colors spell out the pixel position, so a wrong flip, crop or channel order shows in single
 * pixels.
 */
#include <imgproc/frames/PoseImage.h>

#include <foundation/frame/ImagePool.h>

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

using Utilities::CompressedImage;
using Utilities::ImagePool;
using Utilities::PoseImage;
using namespace Utilities::Types::Basic;

namespace {

// Every pixel tells where it was: red and green the low bytes of x and y,
// blue their high bits, alpha fixed.
QImage positionPicture(int width, int height, QImage::Format format)
{
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x % 256, y % 256, (x / 256) * 16 + y / 256, 200));
    return picture;
}

// The format must be lossless, since decoded pixels are compared exactly. The container has to
// copy the bytes, because the array ends with this function. EXPECT is used because ASSERT cannot
// return from a function with a result.
std::shared_ptr<CompressedImage> encode(const QImage& picture, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&device, format));
    return std::make_shared<CompressedImage>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::int32_t(bytes.size()));
}

// Blue, green, red, alpha of the decoded picture's pixel (x, y).
void expectDecodedPixel(const SharedIplImage& image, int u, int v, int x, int y, int alpha = 200)
{
    // (u, v) is the place in the decoded image, (x, y) the place in the picture before flip and
    // crop.
    const std::uint8_t* p = image.data() + v * image.bytesPerLine() + u * 4;
    EXPECT_EQ(p[0], (x / 256) * 16 + y / 256);
    EXPECT_EQ(p[1], y % 256);
    EXPECT_EQ(p[2], x % 256);
    EXPECT_EQ(p[3], alpha);
}

class PoseImageDecoding : public ::testing::Test {
protected:
    // Images of earlier tests are idle in the shared pool by now; releasing them lets a test count
    // on an empty pool.
    void SetUp() override { ImagePool::instance().releaseIdleImages(); }
    static std::shared_ptr<CompressedImage> picture()
    {
        // Encoded once and shared by the tests. A frame that drops its picture gives up only its
        // own pointer, so this one stays usable.
        static const auto encoded = encode(positionPicture(640, 480, QImage::Format_ARGB32));
        return encoded;
    }
};

} // namespace

TEST_F(PoseImageDecoding, DecodesOnFirstUseIntoAPooledImage)
{
    const CovPose pose(pose2{1, 2, 3}, CovMatrix3());
    PoseImage frame(picture(), cv::Rect(0, 0, 640, 480), pose, 5, 77, false, 2, 1, true);
    // Still empty, because image() does not start the decoding.
    EXPECT_TRUE(frame.image().isEmpty());
    const ImageWithTransform& image = frame.getImage();
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(image.image().width(), 640);
    EXPECT_EQ(image.image().height(), 480);
    EXPECT_EQ(image.image().channels(), 4);
    EXPECT_EQ(image.image().deleterKind(), EDeleterKind_ReturnToImagePool);
    EXPECT_EQ(image.transform().a00, 1.0);
    EXPECT_EQ(image.transform().tx, 0.0);
    EXPECT_EQ(image.tagA(), 0);
    EXPECT_EQ(frame.getCompressedImage(), nullptr) << "the encoded frame is dropped";
    expectDecodedPixel(image.image(), 639, 479, 639, 479);

    IplImage* decoded = image.get();
    EXPECT_EQ(frame.getImage().get(), decoded) << "no second decode";
    EXPECT_EQ(frame.frameNumber(), 5);
    EXPECT_EQ(frame.timestamp(), 77u);
    EXPECT_EQ(frame.getAuxLabel(), 2);
    EXPECT_EQ(frame.getHintKind(), 1);
    EXPECT_TRUE(frame.getSensorFlag());
}

TEST_F(PoseImageDecoding, CropsAfterTheFlip)
{
    PoseImage plain(picture(), cv::Rect(10, 20, 100, 50), CovPose(), 0, 0, false, 0, 0, false);
    const SharedIplImage& cropped = plain.getImage().image();
    EXPECT_EQ(cropped.width(), 100);
    EXPECT_EQ(cropped.height(), 50);
    expectDecodedPixel(cropped, 0, 0, 10, 20);
    expectDecodedPixel(cropped, 99, 49, 109, 69);

    // The flip reverses the rows of the full picture before the crop: crop row 20 is picture row
    // 479 - 20 = 459, and the last one, 69, is 410. Columns stay as they are. Cropping first would
    // give row 69 at the top.
    PoseImage flipped(picture(), cv::Rect(10, 20, 100, 50), CovPose(), 0, 0, true, 0, 0, false);
    const SharedIplImage& turned = flipped.getImage().image();
    expectDecodedPixel(turned, 0, 0, 10, 459);
    expectDecodedPixel(turned, 5, 49, 15, 410);
}

TEST_F(PoseImageDecoding, OpaquePicturesGetFullAlpha)
{
    // RGB32 has no alpha, so the 200 set by the helper is lost and the decoder has to supply 255.
    const auto opaque = encode(positionPicture(64, 32, QImage::Format_RGB32));
    PoseImage frame(opaque, cv::Rect(0, 0, 64, 32), CovPose(), 0, 0, false, 0, 0, false);
    expectDecodedPixel(frame.getImage().image(), 3, 4, 3, 4, 255);
}

TEST_F(PoseImageDecoding, OtherFormatsAreRefusedAndKeptForALaterTry)
{
    // The pixels are left unset, as only the grayscale format matters here.
    const auto gray = encode(QImage(32, 32, QImage::Format_Grayscale8));
    PoseImage frame(gray, cv::Rect(0, 0, 32, 32), CovPose(), 0, 0, false, 0, 0, false);
    try {
        frame.getImage();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Image format not supported");
    }
    EXPECT_TRUE(frame.image().isEmpty());
    EXPECT_EQ(frame.getCompressedImage(), gray);

    const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
    PoseImage broken(std::make_shared<CompressedImage>(garbage, 5), cv::Rect(0, 0, 1, 1), CovPose(), 0, 0,
        false, 0, 0, false);
    EXPECT_THROW(broken.getImage(), std::runtime_error);
}

TEST_F(PoseImageDecoding, CropOutsideThePictureIsRefusedBeforeThePoolIsTouched)
{
    // The first two reach one pixel too far, 600 + 41 = 641 and 470 + 11 = 481. Then come a
    // negative origin, a zero width and a zero height.
    const cv::Rect outside[]
        = {{600, 0, 41, 10}, {0, 470, 10, 11}, {-1, 0, 10, 10}, {0, 0, 0, 10}, {0, 0, 640, 0}};
    for (const auto& crop : outside) {
        SCOPED_TRACE(testing::Message() << crop);
        PoseImage frame(picture(), crop, CovPose(), 0, 0, true, 0, 0, false);
        EXPECT_THROW(frame.getImage(), std::runtime_error);
        EXPECT_TRUE(frame.image().isEmpty());
        EXPECT_NE(frame.getCompressedImage(), nullptr);
        // Holds only because the fixture emptied the pool; a refusal after taking an image would
        // raise the count.
        EXPECT_EQ(ImagePool::instance().imageCount(), 0u) << "no pooled image was taken";
    }
}

TEST_F(PoseImageDecoding, AnExistingImageIsKept)
{
    const SharedIplImage own = SharedIplImage::create(8, 8, IPL_DEPTH_8U, 4);
    // An image that is already there wins: the encoded picture is neither decoded nor dropped, and
    // the crop does not apply to the 8 by 8 image.
    PoseImage frame(ImageWithTransform(own, affine2{2, 0, 0, 2, 0, 0}, 3, 4), picture(),
        cv::Rect(0, 0, 640, 480), CovPose(), 0, 0, false, 0, 0, false);
    EXPECT_EQ(frame.getImage().get(), own.get());
    EXPECT_NE(frame.getCompressedImage(), nullptr);
}

TEST(PoseImage, ConstructionAndCopies)
{
    const PoseImage empty;
    EXPECT_TRUE(empty.image().isEmpty());
    EXPECT_EQ(empty.getAuxLabel(), 0);
    EXPECT_FALSE(empty.getSensorFlag());
    EXPECT_EQ(empty.getCropRect(), cv::Rect());

    const SharedIplImage pixels = SharedIplImage::create(4, 4, IPL_DEPTH_8U, 1);
    // Bare pixels get an identity transform and zero tags.
    PoseImage frame(pixels, CovPose(pose2{1, 1, 1}, CovMatrix3()), 9, 99, 3, 1, false, nullptr);
    EXPECT_EQ(frame.image().transform().a11, 1.0);
    EXPECT_EQ(frame.image().tagB(), 0);
    const PoseImage copy(frame);
    EXPECT_EQ(copy.image().get(), pixels.get());
    // The three holders are pixels, frame and copy, so copying a frame shares the image.
    EXPECT_EQ(pixels.useCount(), 3);
    EXPECT_EQ(copy.getAuxLabel(), 3);
    EXPECT_EQ(copy.pose().pose, (pose2{1, 1, 1}));
}
